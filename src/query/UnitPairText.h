// UnitPairText: a text that names two units with blanks between them, read
// every way it can be: split at any blank, or around a separator word ("to",
// and for a value's units "in") when the names allow it. zorvik-convert and
// the desktop search read "FROM TO" texts here alone, so they never read one
// differently. No text longer than two of the longest names is split.
#pragma once

#include "query/UnitNames.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorvik::query {

// Which separator words may stand between the two names. "in" only after a
// value: "2 inch in milimeter" asks for milimeters, but "inch in foot" reads
// as well as the inches in a foot, the other way round.
enum class ESeparators { To, ToOrIn };

// One reading in which both sides name catalogue units.
struct TReading {
    std::string From, To; // folded, letters in their case as typed
    const std::vector<TUnitRef>* Sources;
    const std::vector<TUnitRef>* Destinations;
};

// Every reading of `text`, split point by split point from the left, the
// plain split at a blank before the separator's there.
//   "light year to meter" -> "light year" | "to meter" (when "to meter" were
//   a name), "light year" | "meter"
std::vector<TReading> ReadUnitPair(const TUnitNames& names, std::string_view text,
                                   ESeparators separators);

// Why `text` names no pair when it reads as two units of which Zorvik lacks
// one ("hp watt": "'hp' is mechanical horsepower ..."): the first split,
// from the left, where one side reads as a unit the catalogue does not have
// and the other as a unit at all. Empty otherwise.
std::string ExplainUnitPair(const TUnitNames& names, std::string_view text, ESeparators separators);

// The distinct pairs of units of one class the readings name, in reading
// order. One pair: the text is understood; none or several: it is not.
std::vector<TUnitPair> PairsOf(const std::vector<TReading>& readings);

// The one pair of units of one class `text` names (PairsOf has exactly one).
// Otherwise raises EUsageError with SplitUnitPair's or TUnitNames::Resolve's
// message for what went wrong.
TUnitPair ResolveUnitText(const TUnitNames& names, std::string_view text, ESeparators separators);

// The two names of a "FROM TO" text: the one reading in which both sides
// name units. Two words (or FROM, a separator, TO) that are not both units
// come back as they are, for the caller to report the unknown one with its
// closest names. Raises EUsageError when no reading names two units, or more
// than one does.
std::pair<std::string, std::string> SplitUnitPair(const TUnitNames& names, std::string_view text,
                                                  ESeparators separators = ESeparators::ToOrIn);

} // namespace zorvik::query
