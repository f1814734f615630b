// ParseFloat on arbitrary bytes under both decimal marks. It gives the same
// bits, or the same error, as the digit-by-digit reading it was before. A value it gives
// formats without fault in both forms, and the exponent form reads back to
// nearly the same value; a rejected text raises exactly the float parse error
// with the whole text in it, and nothing else escapes.
#include "FuzzCheck.h"
#include "numbers/NumberForms.h"
#include "numbers/NumberFormsShared.h"

#include <cstdint>
#include <string>

using namespace zorvik;

namespace {
const Extended kTenToMinus16 = ParseFloat("1E-16", '.');
const Extended kTenToMinus14 = ParseFloat("1E-14", '.');
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char mark = (data[0] & 1) ? ',' : '.';
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    Extended v;
    try {
        v = ParseFloat(text, mark);
    } catch (const EConvertError& e) {
        FUZZ_CHECK(e.Message() == "'" + text + "' is not a valid floating point value");
        bool previousRejects = false;
        try {
            number_forms::ParseFloatDigitByDigit(text, mark);
        } catch (const EConvertError&) {
            previousRejects = true;
        }
        FUZZ_CHECK(previousRejects);
        return 0;
    }
    {
        const Extended previous = number_forms::ParseFloatDigitByDigit(text, mark);
        const ExtendedBits a = BitsOf(v), b = BitsOf(previous);
        FUZZ_CHECK(a.Significand == b.Significand && a.SignAndExponent == b.SignAndExponent);
    }
    FUZZ_CHECK(!IsNaN(v) && !IsInf(v));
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
        // only values at the very top of the range
        FUZZ_CHECK(Abs(v) > ParseFloat("1.1897314953572E4932", '.'));
        return 0;
    }
    if (Abs(v) >= kExtendedMinNormal) {
        // 17 digits (15 in general form) bound the relative difference.
        FUZZ_CHECK(Abs(x - v) <= Abs(v) * kTenToMinus16);
        FUZZ_CHECK(Abs(g - v) <= Abs(v) * kTenToMinus14);
        FUZZ_CHECK(SignBit(x) == SignBit(v));
    } else {
        FUZZ_CHECK(general == "0" && exponent == "0E0");
    }
    return 0;
}
