// TQueryAnswers: queries read both ways (the quantity reader, the catalogue's
// names), notes, and the Ids that bring an answer back.
#include "query/Query.h"

#include "base/Blanks.h"
#include "base/Errors.h"
#include "base/ShownText.h"
#include "catalogue/ConvTbl3.h"
#include "numbers/NumberForms.h"
#include "quantity/QuantityForms.h"
#include "query/UnitPairText.h"
#include "query/ValueMark.h"

#include <algorithm>
#include <charconv>

namespace zorvik::query {

namespace {

// An Id: "zp_" and the text it answers, with every byte but letters,
// digits, '.', ',', '+' and '-' written as "%HH": printable, no blanks,
// whatever the user's decimal mark, and read afresh when it comes back.
constexpr std::string_view kTextPrefix = "zp_";
// A note's Id: "zn_" and the text, written so.
constexpr std::string_view kNotePrefix = "zn_";
// Earlier versions' Ids: "zq_CLASS_FROM_TO" and, for a value, "_VALUE"
// written so; a desktop may still hold one.
constexpr std::string_view kPairPrefix = "zq_";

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

TQueryAnswer NoteSaying(std::string why, std::string_view text) {
    TQueryAnswer note;
    note.Note = true;
    note.Id = std::string(kNotePrefix);
    AppendEncoded(note.Id, text);
    note.Title = std::move(why);
    note.Description = "Zorvik cannot convert this";
    return note;
}

} // namespace

TQueryAnswers::TQueryAnswers() : view_(false) {
    LoadNumberSettings();
}

std::optional<TQueryAnswer> TQueryAnswers::Answer(std::string_view query) {
    const std::string_view text = TrimBlanks(query);
    // Two names and a value at most: longer texts are no conversion, and an
    // Id, which holds the text, stays short.
    if (text.empty() || text.size() > kLongestQuery) return std::nullopt;
    // "5'10\" m", "3 ft + 4 in cm", "1.8 m to ft+in": read as
    // zorvik-convert reads them, by the expression reader alone.
    if (quantity::IsExpressionText(text)) return ExpressionAnswer(text);
    TQuantityQuery read;
    std::string why;
    const EPairReading reading = ReadQuantityQuery(text, read, why);
    // The catalogue pair the text names, for the window's names and digits.
    const std::optional<TQuery> catalogue = ParseQuery(names_, text);
    std::optional<TQueryAnswer> answer;
    if (reading == EPairReading::Converts) {
        answer = Published(read, catalogue);
    } else if (catalogue) {
        // A pair the catalogue's names find where the reader's do not
        // ("pyeong", "MM"): answered by its catalogue names.
        answer = ForPair(*catalogue);
    } else if (reading == EPairReading::Mismatch) {
        return NoteSaying(why, text);
    } else {
        return NoteFor(text);
    }
    if (answer) {
        answer->Id = std::string(answer->Note ? kNotePrefix : kTextPrefix);
        AppendEncoded(answer->Id, text);
    }
    return answer;
}

std::optional<TQueryAnswer> TQueryAnswers::ExpressionAnswer(std::string_view text) {
    quantity::TAnswerStyle style;
    style.DecimalMark = DecimalMark;
    std::string general, exponent, why;
    if (!quantity::AnswerExpression(text, style, general, why)) return std::nullopt;
    style.Form.Exponent = true;
    quantity::AnswerExpression(text, style, exponent, why);
    TQueryAnswer answer;
    answer.Id = std::string(kTextPrefix);
    AppendEncoded(answer.Id, text);
    // The text shown as messages show input: a tab is no part of a title.
    answer.Title = Escaped(text) + " = " + general;
    answer.ExponentTitle = Escaped(text) + " = " + exponent;
    answer.Result = general;
    // No window shows an expression: choosing the answer opens nothing,
    // and GNOME Shell copies the result.
    answer.Description = "Expression \u00B7 " + exponent;
    return answer;
}

std::optional<TQueryAnswer> TQueryAnswers::NoteFor(std::string_view text) {
    std::size_t blank = 0;
    while (blank < text.size() && !IsBlank(text[blank]))
        ++blank;
    const std::string_view first = text.substr(0, blank), rest = text.substr(blank);
    if (rest.empty() || ReadValueMark(first, DecimalMark) != EValueMark::Grouping)
        return std::nullopt;
    // "1,000 inch mm": a conversion but for its value.
    quantity::TUnitConversion conversion;
    std::string why;
    if (!ReadQuantityPair(rest, ESeparators::ToOrIn, conversion, why)) return std::nullopt;
    return NoteSaying(GroupingMessage(first, DecimalMark), text);
}

std::optional<TQueryAnswer> TQueryAnswers::FromId(std::string_view id) {
    const std::string_view whole = id;
    const std::string_view prefix = id.substr(0, kTextPrefix.size());
    if (prefix == kTextPrefix || prefix == kNotePrefix) {
        if (id.size() > kLongestId) return std::nullopt;
        const std::optional<std::string> text = DecodedValue(id.substr(prefix.size()));
        if (!text) return std::nullopt;
        return Answer(*text);
    }
    if (prefix != kPairPrefix) return std::nullopt;
    id.remove_prefix(kPairPrefix.size());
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
    std::optional<TQueryAnswer> answer = ForPair(query);
    if (answer) answer->Id = std::string(whole);
    return answer;
}

std::optional<TQueryAnswer> TQueryAnswers::ForPair(const TQuery& query) {
    TQuantityQuery read;
    read.Value = query.Value;
    std::string why;
    if (ReadQuantityNames(ConvTbl3::UnitSources[query.Units.From.Unit].Name,
                          ConvTbl3::UnitSources[query.Units.To.Unit].Name, read.Conversion, why))
        return Published(read, query);
    // Names the reader does not take as the window does ("ton (nuclear
    // equivalent of TNT)"): the window's digits, said to be the catalogue's.
    std::optional<TQueryAnswer> answer = AnswerFor(query);
    if (answer) answer->Description += " \u00B7 catalogue digits";
    return answer;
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
    answer.WindowShows = true;
    answer.ClassName = names_.ClassName(query.Units.From.Class);
    answer.FromName = ConvTbl3::UnitSources[query.Units.From.Unit].Name;
    answer.ToName = ConvTbl3::UnitSources[query.Units.To.Unit].Name;
    answer.Value = query.Value;
    const std::string left = (query.Value.empty() ? "1" : query.Value) + " " + answer.FromName;
    answer.Title = left + " = " + general + " " + answer.ToName;
    answer.ExponentTitle = left + " = " + exponent + " " + answer.ToName;
    answer.Result = general;
    answer.Factor = factor;
    answer.Description =
        answer.ClassName + " \u00B7 " +
        (query.Value.empty() ? exponent : "factor " + factor + " \u00B7 " + exponent);
    return answer;
}

} // namespace zorvik::query
