// ValueMark: a value typed with the other decimal mark than the user's, as
// people who move between locales type it ("2,5" where the mark is ".").
// Read as a decimal only where it can mean nothing else: "1,000" and
// "1.000" are one thousand to many, so they are refused, never guessed.
#pragma once

#include <string>
#include <string_view>

namespace zorvik::query {

enum class EValueMark {
    AsTyped,   // no other mark, or the text is no number either way
    OtherMark, // a number with the other mark for its decimal mark
    Grouping,  // the other mark may group digits: "1,000", "12.500", "1,000,000"
};

// How `value` reads where the decimal mark is `mark` ('.' or ','; any other
// mark reads every value as typed).
//   mark '.':  "2,5" -> OtherMark   "1,000" -> Grouping   "0,125" -> OtherMark
//              "1234,5" -> OtherMark "2.5" -> AsTyped    "1,5e3" -> OtherMark
EValueMark ReadValueMark(std::string_view value, char mark);

// `value` with its one other mark written as `mark` (OtherMark).
std::string WithMark(std::string_view value, char mark);

// The message for a value that may be grouped: "'1,000' may be one number
// with its digits grouped by ',' or a decimal with ',' for its mark; write
// it without grouping, and with '.' for the decimal mark".
std::string GroupingMessage(std::string_view value, char mark);

} // namespace zorvik::query
