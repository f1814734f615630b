// ShownText: input quoted for a message, safe to print on a terminal and
// short enough to read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zorvik {

// The longest text shown whole; a longer one is cut after this many
// characters and ends in "…".
inline constexpr std::size_t kShownCharacters = 40;

// `text` as a message shows it, without quotes: control bytes (C0, DEL, and
// the C1 controls encoded in UTF-8), the marks that reorder text on screen,
// invalid UTF-8 bytes and the backslash escaped ("\t", "\n", "\r", "\\",
// "\xHH", "\u202E"); cut with "…" after kShownCharacters characters.
//   f o NUL o t -> fo\x00ot     ESC [ 2 J -> \x1b[2J     근 -> 근
//   a tab -> \t                 the byte FF -> \xff       U+202E -> \u202E
std::string Escaped(std::string_view text);
// Escaped(text) in single quotes, as messages quote input.
std::string Quoted(std::string_view text);

// Where the query layer's callers name them.
namespace query {
using zorvik::Escaped;
using zorvik::kShownCharacters;
using zorvik::Quoted;
} // namespace query

} // namespace zorvik
