// Query: the forms of a conversion typed as one line.
#include "query/Query.h"

#include "numbers/NumberForms.h"
#include "query/UnitPairText.h"
#include "query/ValueMark.h"

#include <algorithm>

namespace zorvik::query {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Either decimal mark: a value may come with the other one (ValueMark).
bool IsNumberByte(char c) {
    return IsDigit(c) || c == DecimalMark || c == '.' || c == ',' || c == '+' || c == '-' ||
           c == 'E' || c == 'e';
}

} // namespace

bool IsValueText(std::string_view text, char decimalMark) {
    // ParseFloat's grammar, without its blanks: a value is one word here.
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool consumed = false;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        consumed = true;
    if (i < text.size() && text[i] == decimalMark) {
        consumed = true;
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
        }
    }
    if (!consumed) return false;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
        }
    }
    return i == text.size();
}

namespace {

// The value at the front of `text`, and where it ends: the first word when it is a number, in the user's mark or, where
// it can be nothing else, the other one (written on with the user's); empty
// when the text starts with no value. The search for its end stops at the
// first byte no number has, so junk costs nothing here.
std::string_view ValueWord(std::string_view text, std::size_t& end, std::string& marked) {
    end = 0;
    while (end < text.size() && IsNumberByte(text[end]))
        ++end;
    std::string_view value = text.substr(0, end);
    if (!IsValueText(value, DecimalMark) &&
        ReadValueMark(value, DecimalMark) == EValueMark::OtherMark) {
        // "2,5" where the mark is ".": written on with the user's mark.
        marked = WithMark(value, DecimalMark);
        value = marked;
    }
    if (end < text.size() && IsBlank(text[end]) && IsValueText(value, DecimalMark)) return value;
    return {};
}

} // namespace

std::optional<TQuery> ParseQuery(const TUnitNames& names, std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // Every reading counts: a text that reads as two conversions is none.
    std::optional<TQuery> found;
    std::size_t readings = 0;
    const auto take = [&](const std::vector<TUnitPair>& pairs, std::string_view value) {
        readings += pairs.size();
        if (pairs.size() == 1) found = TQuery{pairs.front(), std::string(value)};
    };
    std::size_t valueEnd = 0;
    std::string marked;
    const std::string_view value = ValueWord(text, valueEnd, marked);
    if (!value.empty())
        take(PairsOf(ReadUnitPair(names, text.substr(valueEnd), ESeparators::ToOrIn)), value);
    if (readings <= 1) take(PairsOf(ReadUnitPair(names, text, ESeparators::To)), {});
    if (readings != 1) return std::nullopt;
    return found;
}

EPairReading ReadQuantityQuery(std::string_view text, TQuantityQuery& out, std::string& why) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    std::size_t valueEnd = 0;
    std::string marked;
    const std::string_view value = ValueWord(text, valueEnd, marked);
    EPairReading reading = EPairReading::Unread;
    // No unit the reader knows starts with a number and a blank, so a text
    // that starts with a value is read with it, and only so.
    if (!value.empty()) {
        if (!ReadQuantityPair(text.substr(valueEnd + 1), ESeparators::ToOrIn, out.Conversion, why,
                              &reading))
            return reading;
        out.Value = std::string(value);
        return reading;
    }
    if (!ReadQuantityPair(text, ESeparators::To, out.Conversion, why, &reading)) return reading;
    out.Value.clear();
    return reading;
}

} // namespace zorvik::query
