// UnitTable: the layout of the unit data that src/quantity/units.txt becomes
// at build time, and the view the unit reader searches. The build's tool
// fills the same rows while it reads the data file, so that one reader reads
// both the definitions and what users type.
#pragma once

#include "base/Extended.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace zorvik::quantity {

// The seven SI base quantities, in this order: length (m), mass (kg), time
// (s), electric current (A), thermodynamic temperature (K), amount of
// substance (mol), luminous intensity (cd).
inline constexpr std::size_t kBaseCount = 7;
inline constexpr std::array<std::string_view, kBaseCount> kBaseSymbols = {"m",  "kg",  "s", "A",
                                                                          "K", "mol", "cd"};
struct TDimension {
    std::array<std::int8_t, kBaseCount> Powers{};
    friend constexpr bool operator==(const TDimension&, const TDimension&) = default;
};

// How a unit alone stands to zero: most units measure from zero, so that
// their values only scale; a temperature scale or a gauge pressure counts
// from somewhere else.
enum class EScale : std::uint8_t {
    Plain,
    Temperature,           // an absolute temperature with its own zero (°C, °F)
    TemperatureDifference, // an interval on a temperature scale (Δ°C, Δ°F)
    TemperatureBoth,       // both at once: its zero is absolute zero (K, °R)
    Gauge,                 // a pressure above the standard atmosphere (psig)
    AbsolutePressure,      // a pressure above vacuum, said so (psia)
};

// Which prefixes a unit's symbols and names take.
enum class EPrefixes : std::uint8_t { None, SI };

struct TUnitRow {
    const char* Name;       // how answers name it: its first symbol, else its first name
    const char* Meaning;    // what it is, for a spelling with several meanings; "" for none
    const char* Source;     // where its value is published
    Extended Value;         // its size in SI units
    Extended Zero;          // for EScale::Temperature: SI value = value * Value + Zero
    TDimension Dimension;
    EScale Scale;
    EPrefixes Prefixes;
    std::uint16_t Kind;     // index into the dimension phrases, kNoKind for none
    // TReading::Parts of the unit alone: its own, or for a way of writing its
    // definition (Nm, lb ft) the definition's.
    std::uint64_t Parts;
};
inline constexpr std::uint16_t kNoKind = 0xFFFF;

// Name flags.
enum : std::uint8_t {
    kNameSymbol = 1,    // a symbol: prefixed by symbol, and its case counts
    kNameNoted = 2,     // a spelling with several meanings: the answer says which it took
    kNameSecondary = 4, // a meaning taken only where the other unit needs it ("C" as °C)
};

struct TNameRow {
    const char* Text; // a symbol as written; a name in ASCII lower case
    std::uint16_t Unit;
    std::uint8_t Flags;
    std::uint8_t Size; // Text's length: compared at every step of a search
    std::string_view View() const { return {Text, Size}; }
};

// TReading::Parts of a unit that is none of the data file's spellings of its
// definition, and with a prefix (-1 for none).
constexpr std::uint64_t PartsOf(std::uint16_t unit, int prefix = -1) {
    std::uint64_t x = (std::uint64_t{unit} + 1) << 8 | static_cast<std::uint8_t>(prefix + 1);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    return x ^ (x >> 31);
}

struct TPrefixRow {
    const char* Symbol; // "k", "µ"
    const char* Name;   // "kilo", "micro"
    Extended Factor;
};

// A dimension that has a name of its own, for messages: "an energy".
struct TKindRow {
    const char* Key;    // "energy"
    const char* Phrase; // "an energy"
    TDimension Dimension;
    const char* Usual;  // the SI unit an answer with no unit asked for is given in: "J"; "" for none
};

// The searchable table. Names are sorted by Text (bytewise, the lower-case
// table by its lower-case text), so that equal texts stand together in the
// order their units were defined.
struct TUnitTable {
    std::span<const TUnitRow> Units;
    std::span<const TNameRow> Symbols; // exact case
    std::span<const TNameRow> Folded;  // every name and symbol in ASCII lower case
    std::span<const TPrefixRow> Prefixes;
    std::span<const TKindRow> Kinds;
};

} // namespace zorvik::quantity
