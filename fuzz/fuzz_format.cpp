// The append-style writers against the writer they replaced, on any 80-bit
// pattern: the same text in both forms under both marks, and no byte written
// past the room the header promises.
#include "FuzzCheck.h"
#include "PreviousNumberWrite.h"
#include "numbers/NumberForms.h"

#include <cstdint>
#include <cstring>
#include <string>

using namespace zorvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 11) return 0;
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, data, 8);
    std::memcpy(&signAndExponent, data + 8, 2);
    const char mark = static_cast<char>(data[10]);
    const Extended v = ExtendedFromBits(signAndExponent, significand);

    char room[kNumberTextCapacity + 1];
    room[kNumberTextCapacity] = '\x7F';
    char* end = FormatGeneralTo(room, v, mark);
    FUZZ_CHECK(std::string(room, end) == previous_writer::FormatGeneral(v, mark));
    end = FormatExponentTo(room, v, mark);
    FUZZ_CHECK(std::string(room, end) == previous_writer::FormatExponent(v, mark));
    FUZZ_CHECK(room[kNumberTextCapacity] == '\x7F');
    return 0;
}
