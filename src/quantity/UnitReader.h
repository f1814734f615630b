// UnitReader: a unit as people write it, read over a unit table into its
// size in SI units and its dimension.
//   "kPa"  "km/h"  "W/(m²·K)"  "Btu/(h·ft²·°F)"  "lbf ft/s"  "in⁴"  "m^-1"
//   "pounds per square inch"  "kilo meter"  "psig"  "bar (a)"  "°F"  "Δ°C"
// Products are written with '*', '·', '⋅', '×', a blank or a hyphen; a
// quotient's denominator runs to the next '/' or closing parenthesis, so
// "J/kg·K" is J/(kg·K), as engineers mean it. Powers follow a name as
// digits (m2), superscripts (m²), "^N" or "**N", or precede it as "square",
// "sq", "cubic", "cu".
//
// A name is looked up in this order, and the first step that finds one
// decides: a symbol as written (case counts: mS, ms, Ms); a name in any case
// (kilometre, Kilometre); an SI prefix and a symbol as written (kPa, µF); a
// prefix name and a name (kilopascal, kilo pascal); last, for two or more
// letters, a symbol in any case (KPA, kpa), refused when it could be several
// (MM: mm or Mm).
#pragma once

#include "quantity/UnitTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zorvik::quantity {

inline constexpr std::uint16_t kNoUnit = 0xFFFF;

// One way of reading a unit text.
struct TReading {
    Extended Value = 1; // the size of one of it in SI units
    Extended Zero = 0;  // with EScale::Temperature or Gauge: SI value = value * Value + Zero
    TDimension Dimension;
    EScale Scale = EScale::Plain;
    // The unit, when the text is one unit alone, to the first power (maybe
    // prefixed: then Value is the prefix's factor times the unit's);
    // kNoUnit for a product.
    std::uint16_t Unit = kNoUnit;
    std::uint8_t Secondary = 0; // meanings taken that are only taken when needed ("C" as °C)
    // Units read by spellings with several meanings, for the answer to
    // name: up to two.
    std::array<std::uint16_t, 2> Noted{kNoUnit, kNoUnit};
    // Which units the text is made of, in any order ("ft lbf" and "lbf ft"
    // alike; a denominator's apart): equal for texts written with the same
    // units, so that the catalogue's names can be told apart where their
    // values agree (the joule, N * meter and watt * second).
    std::uint64_t Parts = 0;
};

// Every reading of a text: most texts have one; "C" has two (the coulomb,
// and the degree Celsius where the other unit is a temperature).
struct TReadings {
    static constexpr std::size_t kMost = 4;
    std::array<TReading, kMost> Items;
    std::size_t Count = 0;
};

enum class EReadFault : std::uint8_t {
    None,
    Empty,         // no unit at all
    UnknownName,   // Word names no unit
    CaseAmbiguous, // Word in another case is several symbols: Candidates
    Syntax,        // Word is where it cannot stand ("/" at the start, a lone "(")
    TooLong,       // more than kLongestText bytes or kMostWords words
    TooManyReadings,
    Overflow,      // a power or a product past the extended range
};

struct TReadFault {
    EReadFault Fault = EReadFault::None;
    std::string_view Word;  // the part of the text at fault
    std::string Candidates; // for CaseAmbiguous: "mm or Mm"
};

inline constexpr std::size_t kLongestText = 160;
inline constexpr std::size_t kMostWords = 40;

// Reads `text` over `table`. Definitions in the data file may hold numbers
// (`allowNumbers`); what users type may not, but for a leading "1" ("1/s").
// False with `fault` set when the text is no unit.
bool ReadUnit(const TUnitTable& table, std::string_view text, TReadings& out, TReadFault& fault,
              bool allowNumbers = false);

} // namespace zorvik::quantity
