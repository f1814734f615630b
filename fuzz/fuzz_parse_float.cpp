// ParseFloat on arbitrary bytes under both decimal marks. A value it gives
// formats without fault in both forms, and the exponent form reads back to
// nearly the same value; a rejected text raises exactly the float parse error
// with the whole text in it, and nothing else escapes.
#include "FuzzCheck.h"
#include "NumberForms.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

using namespace zorvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char mark = (data[0] & 1) ? ',' : '.';
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    Extended v;
    try {
        v = ParseFloat(text, mark);
    } catch (const EConvertError& e) {
        FUZZ_CHECK(e.Message() == "'" + text + "' is not a valid floating point value");
        return 0;
    }
    FUZZ_CHECK(std::isfinite(v));
    const std::string general = FormatGeneral(v, mark);
    const std::string exponent = FormatExponent(v, mark);
    FUZZ_CHECK(!general.empty() && !exponent.empty());
    FUZZ_CHECK(exponent.find('E') != std::string::npos);
    // Both texts are themselves number texts under the same mark; only the
    // very top of the range may round up past the largest value.
    Extended g, x;
    try {
        g = ParseFloat(general, mark);
        x = ParseFloat(exponent, mark);
    } catch (const EConvertError&) {
        FUZZ_CHECK(std::fabs(v) > 1.1897314953572e4932L);
        return 0;
    }
    if (std::fabs(v) >= LDBL_MIN) {
        // 17 digits (15 in general form) bound the relative difference.
        FUZZ_CHECK(std::fabs(x - v) <= std::fabs(v) * 1e-16L);
        FUZZ_CHECK(std::fabs(g - v) <= std::fabs(v) * 1e-14L);
        FUZZ_CHECK(std::signbit(x) == std::signbit(v));
    } else {
        FUZZ_CHECK(general == "0" && exponent == "0E0");
    }
    return 0;
}
