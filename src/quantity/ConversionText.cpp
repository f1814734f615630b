// ConversionText: what the messages of a conversion say of its units.
#include "quantity/Conversion.h"

#include "base/ShownText.h"
#include "quantity/UnitData.h"

namespace zorvik::quantity {

namespace {

// A power as superscripts: "⁻¹", "²".
std::string Superscript(int power) {
    // Superscripts 1, 2 and 3 lie apart from the other digits in Unicode, so a table gives each
    // digit its text; counting up from one code point would not.
    static constexpr const char* kDigits[] = {"\u2070", "\u00B9", "\u00B2", "\u00B3", "\u2074",
                                              "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
    std::string out = power < 0 ? "\u207B" : "";
    // The sign is written already, so the digits come from the magnitude, which keeps each index
    // within 0 to 9: -12 gives "⁻¹²".
    const std::string digits = std::to_string(power < 0 ? -power : power);
    for (const char d : digits)
        out += kDigits[d - '0'];
    return out;
}

} // namespace

// The first kind with exactly these powers gives its phrase; else the nonzero powers are spelled
// out in the order of the base units.
std::string DimensionPhrase(const TDimension& dimension) {
    for (const TKindRow& kind : UnitData().Kinds)
        if (kind.Dimension == dimension) return kind.Phrase;
    std::string base;
    for (std::size_t i = 0; i < kBaseCount; ++i) {
        const int power = dimension.Powers[i];
        if (power == 0) continue;
        base += (base.empty() ? "" : "\u00B7") + std::string(kBaseSymbols[i]);
        if (power != 1) base += Superscript(power);
    }
    // UsualUnit cuts off exactly these opening words to get the bare units, so the two texts must
    // change together.
    return "of dimension " + base;
}

std::string ReadFaultMessage(std::string_view text, const TReadFault& fault) {
    // The whole text is quoted only where the faulty word is shorter than it, so a message does
    // not say 'xyz' in 'xyz'.
    const std::string where = fault.Word.size() < text.size() ? " in " + Quoted(text) : "";
    switch (fault.Fault) {
    case EReadFault::None:
    case EReadFault::Empty: return "no unit named";
    case EReadFault::UnknownName: return "unknown unit " + Quoted(fault.Word) + where;
    case EReadFault::CaseAmbiguous:
        return Quoted(fault.Word) + " could be " + fault.Candidates +
               ": write the symbol in its own case";
    case EReadFault::Syntax:
        if (fault.Word.empty()) return Quoted(text) + " ends where a unit should follow";
        return Quoted(fault.Word) + " cannot stand there" + where;
    case EReadFault::TooLong: return Quoted(text) + " is too long to be a unit";
    case EReadFault::TooManyReadings:
        return Quoted(text) + " reads too many ways: name its units in full";
    case EReadFault::Overflow: return Quoted(text) + " is too large a unit";
    }
    return "unknown unit " + Quoted(text);
}

} // namespace zorvik::quantity
