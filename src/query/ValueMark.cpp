// ValueMark: values typed with the other decimal mark.
#include "query/ValueMark.h"

#include "base/ShownText.h"

#include <algorithm>

namespace zorvik::query {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t DigitsFrom(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    return end - at;
}

char OtherMark(char mark) {
    return mark == '.' ? ',' : '.';
}

} // namespace

EValueMark ReadValueMark(std::string_view value, char mark) {
    if (mark != '.' && mark != ',') return EValueMark::AsTyped;
    const char other = OtherMark(mark);
    const std::size_t at = value.find(other);
    if (at == std::string_view::npos || value.find(mark) != std::string_view::npos)
        return EValueMark::AsTyped;
    // The number's shape: sign, digits, the mark, digits, exponent.
    std::size_t start = value[0] == '+' || value[0] == '-' ? 1 : 0;
    const std::size_t before = DigitsFrom(value, start);
    if (start + before != at) return EValueMark::AsTyped;
    const std::size_t after = DigitsFrom(value, at + 1);
    std::size_t end = at + 1 + after;
    if (end < value.size() && value[end] == other) {
        // A second mark: digits in groups, no decimal at all.
        return EValueMark::Grouping;
    }
    if (before + after == 0) return EValueMark::AsTyped;
    const bool exponent = end < value.size() && (value[end] == 'e' || value[end] == 'E');
    if (exponent) {
        ++end;
        if (end < value.size() && (value[end] == '+' || value[end] == '-')) ++end;
        const std::size_t digits = DigitsFrom(value, end);
        if (digits == 0) return EValueMark::AsTyped;
        end += digits;
    }
    if (end != value.size()) return EValueMark::AsTyped;
    // "1,000", "12.500", "999,999": one to three digits, not led by a zero,
    // then three, is how one thousand and more are grouped.
    if (!exponent && after == 3 && before >= 1 && before <= 3 && value[start] != '0')
        return EValueMark::Grouping;
    return EValueMark::OtherMark;
}

std::string WithMark(std::string_view value, char mark) {
    std::string out(value);
    std::replace(out.begin(), out.end(), OtherMark(mark), mark);
    return out;
}

std::string GroupingMessage(std::string_view value, char mark) {
    const std::string other(1, OtherMark(mark));
    return Quoted(value) + " may be one number with its digits grouped by '" + other +
           "' or a decimal with '" + other +
           "' for its mark; write it without grouping, and with '" + std::string(1, mark) +
           "' for the decimal mark";
}

} // namespace zorvik::query
