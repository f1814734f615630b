// Conversion: two unit texts read as one conversion, and values converted by
// it, at the units' published values in 80-bit extended arithmetic.
//   "kPa" "psi"        factor 0.145037737730209
//   "°F" "°C"          (v - 32) * 5/9, below absolute zero refused
//   "psig" "bara"      the standard atmosphere added
//   "W/(m²·K)" "Btu/(h·ft²·°F)"   temperatures in a compound are intervals
// Where a name reads several ways ("C": the coulomb, or the degree Celsius
// where the other unit is a temperature), the other unit's dimension decides.
#pragma once

#include "base/Errors.h"
#include "quantity/UnitReader.h"
#include "quantity/UnitTable.h"

#include <string>
#include <string_view>

namespace zorvik::quantity {

struct TUnitConversion {
    Extended Factor = 1; // the size of FROM in TO, the factor a value is multiplied by
    // Where the two units count from different zeros (temperatures, gauge
    // and absolute pressures): SI = value * FromValue + FromZero, and the
    // result (SI - ToZero) / ToValue.
    bool Offset = false;
    Extended FromValue = 1, FromZero = 0, ToValue = 1, ToZero = 0;
    // A value of FROM at or above this is at or above absolute zero; checked
    // where either side is an absolute temperature.
    bool AbsoluteZeroCheck = false;
    Extended LowestValue = 0;
    std::string FromName, ToName; // how the answer names them: the units' own names where one unit
    TDimension Dimension; // both units', for the answer to say what it converts
    // What the answer should say beside its number: the meaning taken for
    // a spelling with several, the atmosphere a gauge pressure counts from.
    // Empty for none.
    std::string Note;
};

// How far a pair of texts got towards a conversion.
enum class EResolved { Converts, FromUnread, ToUnread, Mismatch };

// Reads both texts (blanks folded, case as typed) into `out`, without
// raising: `why` says what stops it, as ResolveConversion would raise it.
EResolved TryConversion(std::string_view from, std::string_view to, TUnitConversion& out,
                        std::string& why);
// The same, with no reason written where `why` is null: a caller that tries
// many splits of a text builds the one reason it gives, not every one.
EResolved TryConversion(std::string_view from, std::string_view to, TUnitConversion& out,
                        std::string* why);

// Reads both texts (blanks folded, case as typed) into one conversion.
// Raises EUsageError with the reason: a name that reads as no unit, units
// of two dimensions ("'kWh' is an energy and 'kW' a power: they do not
// convert"), an absolute temperature against an interval.
TUnitConversion ResolveConversion(std::string_view from, std::string_view to);

// The value in TO. Raises EUsageError for a temperature below absolute zero,
// and the extended arithmetic's errors (overflow) as they come.
Extended ConvertValue(const TUnitConversion& conversion, Extended value);

// The dimension as a phrase: "an energy", else "of dimension kg·m⁻¹".
std::string DimensionPhrase(const TDimension& dimension);

// Why a text reads as no unit, for a message: "unknown unit 'xyz'".
std::string ReadFaultMessage(std::string_view text, const TReadFault& fault);

} // namespace zorvik::quantity
