// TQueryAnswers: queries answered through the window's commands, and the Ids
// that bring an answer back.
#include "Query.h"

#include "ConvTbl3.h"
#include "Errors.h"
#include "NumberForms.h"
#include "UnitPairText.h"
#include "ValueMark.h"

#include <algorithm>
#include <charconv>

namespace zorvik::query {

namespace {

// An Id: "zq_CLASS_FROM_TO" and, for a value, "_VALUE" with every byte but
// letters, digits, '.', ',', '+' and '-' written as "%HH". Printable, no
// blanks, whatever the user's decimal mark.
constexpr std::string_view kIdPrefix = "zq_";
// A note's Id: "zn_" and the text it answers, written as a value is.
constexpr std::string_view kNotePrefix = "zn_";

bool IsPlainIdByte(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
           c == ',' || c == '+' || c == '-';
}

void AppendEncoded(std::string& id, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : text) {
        if (IsPlainIdByte(c)) {
            id += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        id += '%';
        id += kHex[byte >> 4];
        id += kHex[byte & 0xF];
    }
}

std::string IdOf(const TQuery& query) {
    std::string id(kIdPrefix);
    for (const unsigned number : {unsigned{query.Units.From.Class}, unsigned{query.Units.From.Unit},
                                  unsigned{query.Units.To.Unit}})
        id += std::to_string(number) + "_";
    id.pop_back();
    if (query.Value.empty()) return id;
    id += '_';
    AppendEncoded(id, query.Value);
    return id;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The number at the front of an Id's rest, taken off it.
std::optional<std::uint16_t> TakeNumber(std::string_view& text) {
    std::uint16_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return number;
}

std::optional<std::string> DecodedValue(std::string_view text) {
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            if (!IsPlainIdByte(text[i])) return std::nullopt;
            value += text[i];
            continue;
        }
        unsigned byte = 0;
        if (i + 2 >= text.size()) return std::nullopt;
        const auto [end, error] =
            std::from_chars(text.data() + i + 1, text.data() + i + 3, byte, 16);
        if (error != std::errc() || end != text.data() + i + 3) return std::nullopt;
        value += static_cast<char>(byte);
        i += 2;
    }
    return value;
}

} // namespace

TQueryAnswers::TQueryAnswers() : view_(false) {
    LoadNumberSettings();
}

std::optional<TQueryAnswer> TQueryAnswers::Answer(std::string_view query) {
    const std::optional<TQuery> parsed = ParseQuery(names_, query);
    if (!parsed) return NoteFor(query);
    return AnswerFor(*parsed);
}

std::optional<TQueryAnswer> TQueryAnswers::NoteFor(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    // Two names and a value at most: longer texts are no conversion.
    if (text.size() > 3 * names_.LongestName() + 8) return std::nullopt;
    std::size_t blank = 0;
    while (blank < text.size() && !IsBlank(text[blank]))
        ++blank;
    const std::string_view first = text.substr(0, blank), rest = text.substr(blank);
    std::string why;
    if (!rest.empty() && ReadValueMark(first, DecimalMark) == EValueMark::Grouping) {
        // "1,000 inch mm": a conversion but for its value.
        if (PairsOf(ReadUnitPair(names_, rest, ESeparators::ToOrIn)).size() == 1)
            why = GroupingMessage(first, DecimalMark);
    } else if (!rest.empty() && (IsValueText(first, DecimalMark) ||
                                 ReadValueMark(first, DecimalMark) == EValueMark::OtherMark)) {
        why = ExplainUnitPair(names_, rest, ESeparators::ToOrIn);
    } else {
        why = ExplainUnitPair(names_, text, ESeparators::To);
    }
    if (why.empty()) return std::nullopt;
    TQueryAnswer note;
    note.Note = true;
    note.Id = std::string(kNotePrefix);
    AppendEncoded(note.Id, text);
    note.Title = why;
    note.Description = "Zorvik cannot convert this";
    return note;
}

std::optional<TQueryAnswer> TQueryAnswers::FromId(std::string_view id) {
    if (id.substr(0, kNotePrefix.size()) == kNotePrefix) {
        const std::optional<std::string> text = DecodedValue(id.substr(kNotePrefix.size()));
        if (!text) return std::nullopt;
        std::optional<TQueryAnswer> note = NoteFor(*text);
        if (!note || note->Id != id) return std::nullopt;
        return note;
    }
    if (id.substr(0, kIdPrefix.size()) != kIdPrefix) return std::nullopt;
    id.remove_prefix(kIdPrefix.size());
    std::uint16_t numbers[3] = {};
    for (std::size_t k = 0; k < 3; ++k) {
        if (k > 0 && (id.empty() || id.front() != '_')) return std::nullopt;
        if (k > 0) id.remove_prefix(1);
        const std::optional<std::uint16_t> taken = TakeNumber(id);
        if (!taken) return std::nullopt;
        numbers[k] = *taken;
    }
    const auto [c, from, to] = numbers;
    const std::vector<std::uint16_t>& classes = names_.Classes();
    if (std::find(classes.begin(), classes.end(), c) == classes.end()) return std::nullopt;
    const ConvTbl3::TUnitClass& unitClass = ConvTbl3::UnitClasses[c];
    for (const std::uint16_t unit : {from, to})
        if (unit < unitClass.First || unit - unitClass.First >= unitClass.Count)
            return std::nullopt;
    TQuery query{{{from, c}, {to, c}}, {}};
    if (!id.empty()) {
        if (id.size() < 2 || id.front() != '_') return std::nullopt;
        std::optional<std::string> value = DecodedValue(id.substr(1));
        if (!value || !IsValueText(*value, DecimalMark)) return std::nullopt;
        query.Value = std::move(*value);
    }
    return AnswerFor(query);
}

std::optional<TQueryAnswer> TQueryAnswers::AnswerFor(const TQuery& query) {
    TQueryAnswer answer;
    std::string general, exponent, factor;
    try {
        // As a user of the window: choose, Calc (or read the factor box),
        // then check F-E, read again, and uncheck it. The factor box is read
        // after F-E has written it afresh: after the mere choice of the pair
        // shown last it would still hold that pair's text in an earlier
        // decimal mark.
        view_.Choose(query.Units);
        // F-E recalculates the input box's value too: with 1 there for a
        // factor it has no error box to show, whatever an earlier query left.
        general = view_.Calc(query.Value.empty() ? "1" : query.Value);
        view_.ClickFE(true);
        exponent = query.Value.empty() ? view_.FactorText() : view_.ResultText();
        view_.ClickFE(false);
        factor = view_.FactorText();
        if (query.Value.empty()) general = factor;
    } catch (const Exception&) {
        return std::nullopt; // the value does not convert: the window's error box
    }
    answer.Id = IdOf(query);
    answer.ClassName = names_.ClassName(query.Units.From.Class);
    answer.FromName = ConvTbl3::UnitSources[query.Units.From.Unit].Name;
    answer.ToName = ConvTbl3::UnitSources[query.Units.To.Unit].Name;
    answer.Value = query.Value;
    const std::string left = (query.Value.empty() ? "1" : query.Value) + " " + answer.FromName;
    answer.Title = left + " = " + general + " " + answer.ToName;
    answer.ExponentTitle = left + " = " + exponent + " " + answer.ToName;
    answer.Result = general;
    answer.Description =
        answer.ClassName + " \u00B7 " +
        (query.Value.empty() ? exponent : "factor " + factor + " \u00B7 " + exponent);
    return answer;
}

} // namespace zorvik::query
