// FoldName: unit names reduced to the form in which they are compared.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zorvik::query {

// A name as it is compared: blanks (spaces, tabs) at either end dropped,
// inner runs of blanks as one space, ASCII letters in lower case, Hangul
// written as conjoining jamo (decomposed, NFD) composed into its syllables;
// every other byte exactly as typed.
//   "  Light \t YEAR " -> "light year"     U+1100 U+1173 U+11AB -> "근"
std::string FoldName(std::string_view name);

// FoldName into `out`, giving up once the folded name would pass `limit`
// bytes: false then, with `out` holding a prefix. The work is bounded by the
// blanks skipped and `limit`, however long the name. With `lowerCase` false,
// letters keep their case: where case tells units apart ("Nm", "nm").
bool FoldInto(std::string_view name, std::string& out, std::size_t limit, bool lowerCase = true);

// UTF-8 to code points, so that a Hangul syllable counts as one character;
// a byte that starts no character counts as itself.
std::u32string CodePoints(std::string_view text);

} // namespace zorvik::query
