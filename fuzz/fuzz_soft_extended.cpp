// SoftExtended against the x87 unit for as long as the fuzzer runs: the
// input's words shape a pair of operands (as the comparison test does with a
// random engine), and every operation must give the same bits or the same
// fault on both.
#include "ExtendedComparison.h"
#include "FuzzCheck.h"

#include <cstring>

using namespace zorvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Words from the input, then zeros once it runs out.
    std::size_t at = 0;
    auto next = [&]() {
        std::uint64_t word = 0;
        const std::size_t n = size - at < sizeof word ? size - at : sizeof word;
        std::memcpy(&word, data + at, n);
        at += n;
        return word;
    };
    static const std::vector<ExtendedBits> noFactors;
    const auto [a, b] = testing::ShapedPair(next, noFactors);
    const std::string difference = testing::CompareOperations(a, b);
    if (!difference.empty()) std::fprintf(stderr, "%s\n", difference.c_str());
    FUZZ_CHECK(difference.empty());
    return 0;
}
