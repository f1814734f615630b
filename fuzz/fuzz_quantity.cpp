// The quantity reader over random bytes: unit texts, pairs of them and
// expressions. No exception escapes, and every answer and every reason is
// valid UTF-8 without control bytes (a reason quotes the input, escaped).
#include "FuzzCheck.h"
#include "quantity/Conversion.h"
#include "quantity/QuantityForms.h"
#include "quantity/UnitData.h"
#include "quantity/UnitReader.h"

#include <algorithm>
#include <cstdint>
#include <string>

using namespace zorvik;
using namespace zorvik::quantity;

namespace {

bool Printable(const std::string& text) {
    return ValidUtf8(text, false) &&
           std::none_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
    case 0: {
        TReadings readings;
        TReadFault fault;
        if (!ReadUnit(UnitData(), text, readings, fault))
            FUZZ_CHECK(Printable(ReadFaultMessage(text, fault)));
        else
            FUZZ_CHECK(readings.Count >= 1 && readings.Count <= TReadings::kMost);
        break;
    }
    case 1: {
        // Two unit texts split at the first tab.
        const std::size_t tab = text.find('\t');
        if (tab == std::string::npos) return 0;
        TUnitConversion c;
        std::string why;
        if (TryConversion(text.substr(0, tab), text.substr(tab + 1), c, why) != EResolved::Converts) {
            FUZZ_CHECK(Printable(why));
            break;
        }
        try {
            ConvertValue(c, 1);
        } catch (const Exception& e) {
            FUZZ_CHECK(Printable(e.Message()));
        } catch (const EUsageError& e) {
            FUZZ_CHECK(Printable(e.what()));
        }
        break;
    }
    default: {
        TAnswerStyle style;
        style.Fraction = (data[0] & 8) ? 16 : 0;
        std::string answer, why;
        if (AnswerExpression(text, style, answer, why))
            FUZZ_CHECK(Printable(answer));
        else
            FUZZ_CHECK(Printable(why));
        break;
    }
    }
    return 0;
}
