// UnitLookup: one name of a unit found in the unit table, the way
// UnitReader's header describes: symbol, name, prefixed symbol, prefixed
// name, symbol in another case.
#pragma once

#include "quantity/UnitReader.h"
#include "quantity/UnitTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zorvik::quantity {

struct TCandidate {
    std::uint16_t Unit;
    std::int8_t Prefix; // index into TUnitTable::Prefixes, -1 for none
    std::uint8_t Flags; // the name's flags
};

struct TCandidates {
    static constexpr std::size_t kMost = 8;
    std::array<TCandidate, kMost> Items;
    std::size_t Count = 0;
};

// The units `name` stands for, with the power written on its end ("ft2",
// "m²", "s⁻¹") taken off into `power` where the name without it is a unit
// and the name with it is none. False when it stands for none; a symbol
// that another case makes several sets `fault` (CaseAmbiguous).
bool FindName(const TUnitTable& table, std::string_view name, TCandidates& found, int& power,
              TReadFault& fault);

// Whether some name of several words starts with `word` and a blank
// ("light" of "light year", "gallon" of "gallon (U.S. liquid)"), or `word`
// is a prefix's name ("kilo meter").
bool StartsLongerName(const TUnitTable& table, std::string_view word);

// Whether some name starts with `words` (normalized as names are), or its
// first word is a prefix's name: a run of words worth looking up whole.
bool StartsName(const TUnitTable& table, std::string_view words);

// `text` and `word` equal in ASCII lower case (`word` is lower case).
bool EqualFolded(std::string_view text, std::string_view word);
// `text` ends in `tail` in ASCII lower case (`tail` is lower case).
bool EndsFolded(std::string_view text, std::string_view tail);

// How names are compared: runs of blanks and hyphens as one blank, none at
// either end. Writes at most `room` bytes; returns the length, or room + 1
// when the name does not fit.
std::size_t NormalizeName(std::string_view name, char* out, std::size_t room, bool lowerCase);

} // namespace zorvik::quantity
