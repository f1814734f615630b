// QuantityText: conversions typed as text, read by the quantity reader at
// the units' published values: the two unit names of a "FROM TO" text
// however they split, and a value in either decimal mark. zorvik-convert
// and the desktop search read them here alone.
#pragma once

#include "numbers/NumberDigits.h"
#include "quantity/Conversion.h"
#include "query/UnitPairText.h"

#include <string>
#include <string_view>

namespace zorvik::query {

// How near a text came to one conversion: the desktop's search answers a
// text whose two units both read but do not convert with the reason, and
// stays silent on names it does not know (the next keystroke may complete
// them).
enum class EPairReading {
    Converts,
    Unread,   // no split reads as two units
    Mismatch, // a split reads as two units that do not convert
    Several,  // splits convert differently
};

// The one way `text` splits into two units that convert: at any blank, or
// around a separator word ("to"; after a value also "in"). Splits that give
// the same factor are one. False with `why` set when no split converts (the
// reason of the split that came nearest: both sides read, then one) or
// several convert differently; `reading`, when given, says which.
bool ReadQuantityPair(std::string_view text, ESeparators separators,
                      quantity::TUnitConversion& out, std::string& why,
                      EPairReading* reading = nullptr);

// Both names as given, folded as names are compared (blanks, Hangul).
bool ReadQuantityNames(std::string_view from, std::string_view to, quantity::TUnitConversion& out,
                       std::string& why);

// The value of `text` as the window reads a number, with DecimalMark; with
// `eitherMark`, the other mark too where it can mean nothing else ("2,5"
// where the mark is "."). Raises EConvertError as ParseFloat does, or with
// GroupingMessage for a value that may be grouped.
Extended ReadQuantityValue(std::string_view text, bool eitherMark);

// The value converted and written in `form`.
std::string QuantityResult(const quantity::TUnitConversion& conversion, Extended value,
                           const TNumberForm& form);
// The same in the general form, or the exponent form.
inline std::string QuantityResult(const quantity::TUnitConversion& conversion, Extended value,
                                  bool exponentForm) {
    return QuantityResult(conversion, value, TNumberForm{{}, 0, exponentForm});
}

} // namespace zorvik::query
