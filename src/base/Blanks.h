// Blanks: the blanks (spaces and tabs) that typed text carries around its
// words, as the readers of units, conversions and queries all skip them.
#pragma once

#include <string_view>

namespace zorvik {

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// `text` without the blanks at either end.
inline std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace zorvik
