// The string loader with random IDs and buffer sizes: the text fits the
// buffer less one byte, is valid UTF-8 (no character split), and is a prefix
// of the whole stored string.
#include "FuzzCheck.h"
#include "catalogue/StringTable.h"

#include <cstdint>
#include <string>

using namespace zorvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const auto id = static_cast<std::uint16_t>(data[0] | data[1] << 8);
    const std::size_t bufferSize = static_cast<std::size_t>(data[2] | data[3] << 8) % 300;
    const std::string cut = LoadCatalogueString(id, bufferSize);
    const std::string whole = LoadCatalogueString(id, 65536);
    FUZZ_CHECK(bufferSize == 0 ? cut.empty() : cut.size() <= bufferSize - 1);
    FUZZ_CHECK(ValidUtf8(cut) && ValidUtf8(whole));
    FUZZ_CHECK(whole.compare(0, cut.size(), cut) == 0);
    // Only a partial character may be left out.
    if (cut.size() < whole.size() && bufferSize > 0) FUZZ_CHECK(bufferSize - 1 - cut.size() < 4);
    // The catalogue fills IDs 1..732 and 65001; nothing else is there.
    const bool present = (id >= 1 && id <= 732) || id == 65001;
    FUZZ_CHECK(present == !whole.empty());
    return 0;
}
