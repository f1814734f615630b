// QuantityText: unit pairs split every way, values in either mark.
#include "query/QuantityText.h"

#include "base/Errors.h"
#include "base/ShownText.h"
#include "numbers/NumberForms.h"
#include "query/FoldName.h"
#include "query/ValueMark.h"

namespace zorvik::query {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// True only when a blank and so more text follows the word, which lets callers cut word.size() + 1
// bytes without running past the end: "to mile" passes, "to" and "ton" do not. `word` must be
// lower-case ASCII letters, since only the text's side is folded, by setting bit 0x20.
bool StartsWithWord(std::string_view text, std::string_view word) {
    if (text.size() <= word.size() || !IsBlank(text[word.size()])) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if ((text[i] | 0x20) != word[i]) return false;
    return true;
}

// The blank before the word is required, so "miles per" passes while "per" alone, or a longer word
// ending in those letters, does not.
bool EndsWithWord(std::string_view text, std::string_view word) {
    if (text.size() < word.size() + 1 || !IsBlank(text[text.size() - word.size() - 1])) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if ((text[text.size() - word.size() + i] | 0x20) != word[i]) return false;
    return true;
}

// A name as names are compared, case kept: Hangul jamo composed, blanks
// folded.
std::string Folded(std::string_view name) {
    std::string out;
    // A name that FoldInto turns down goes on as typed, so the reader still judges the whole text.
    if (!FoldInto(name, out, quantity::kLongestText + 1, false)) return std::string(name);
    return out;
}

} // namespace

bool ReadQuantityNames(std::string_view from, std::string_view to, quantity::TUnitConversion& out,
                       std::string& why) {
    return quantity::TryConversion(Folded(from), Folded(to), out, why) ==
           quantity::EResolved::Converts;
}

bool ReadQuantityPair(std::string_view text, ESeparators separators,
                      quantity::TUnitConversion& out, std::string& why, EPairReading* reading) {
    EPairReading ignored;
    EPairReading& how = reading ? *reading : ignored;
    // Set before the first return, so that every failure not classed further down reports Unread.
    how = EPairReading::Unread;
    const std::string folded = Folded(text);
    const std::string_view all = folded;
    if (all.size() > 2 * quantity::kLongestText + 8) {
        why = Quoted(text) + " is too long for two unit names";
        return false;
    }
    int bestNearness = -1, found = 0;
    quantity::TUnitConversion candidate;
    // The split that came nearest: its reason is built once, at the end.
    std::string_view nearestFrom, nearestTo;
    // Passing nullptr skips the reason, which would be wasted on splits that lose.
    const auto attempt = [&](std::string_view from, std::string_view to) {
        const quantity::EResolved r = quantity::TryConversion(from, to, candidate, nullptr);
        if (r == quantity::EResolved::Converts) {
            // Exact comparison with the first conversion found, the one `out` holds; a split that
            // differs from it raises `found` above 1 and makes the text ambiguous.
            if (found > 0 && candidate.Factor == out.Factor && candidate.Offset == out.Offset)
                return; // the same conversion split another way
            if (++found == 1) out = candidate;
            return;
        }
        // 2 when both sides read but do not convert, 1 when only the second fails, 0 otherwise.
        // The strict comparison below keeps the leftmost of equally near splits.
        const int nearness = r == quantity::EResolved::Mismatch ? 2 : r == quantity::EResolved::ToUnread ? 1 : 0;
        if (nearness > bestNearness) {
            bestNearness = nearness;
            nearestFrom = from;
            nearestTo = to;
        }
    };
    int depth = 0; // a blank inside parentheses splits no pair: "mile (U.S. statute)"
    for (std::size_t at = 0; at < all.size(); ++at) {
        depth += all[at] == '(' ? 1 : all[at] == ')' ? -1 : 0;
        if (!IsBlank(all[at]) || at == 0 || depth > 0) continue;
        const std::string_view left = all.substr(0, at), right = all.substr(at + 1);
        // "miles per | hour": a side that ends in "per", or starts with it,
        // is no unit; reading it would only cost.
        if (EndsWithWord(left, "per") || StartsWithWord(right, "per")) continue;
        attempt(left, right);
        // "km to mile" at its first blank is tried as "km" with "to mile", then as "km" with
        // "mile". In "ft in" nothing follows "in", so it stays a unit name.
        for (const std::string_view word : {std::string_view("to"), std::string_view("in")}) {
            if (word == "in" && separators != ESeparators::ToOrIn) continue;
            if (StartsWithWord(right, word)) attempt(left, right.substr(word.size() + 1));
        }
    }
    if (found == 1) {
        how = EPairReading::Converts;
        return true;
    }
    if (found > 1) {
        how = EPairReading::Several;
        why = Quoted(text) + " reads as more than one conversion: separate the units with " +
              "tabs or \"to\"";
        return false;
    }
    // Below 0 means that no split was tried. Otherwise the nearest split is read again, this time
    // for its reason; its views point into `folded`, which must outlive this call.
    if (bestNearness < 0) why = "expected two unit names, but " + Quoted(text) + " is one word";
    else quantity::TryConversion(nearestFrom, nearestTo, candidate, &why);
    if (bestNearness == 2) how = EPairReading::Mismatch;
    return false;
}

Extended ReadQuantityValue(std::string_view text, bool eitherMark) {
    if (eitherMark) {
        switch (ReadValueMark(text, DecimalMark)) {
        case EValueMark::OtherMark: return ParseFloat(WithMark(text, DecimalMark));
        // A value that may be grouped is refused rather than guessed at, with the exception type
        // callers already expect from ParseFloat.
        case EValueMark::Grouping: throw EConvertError(GroupingMessage(text, DecimalMark));
        case EValueMark::AsTyped: break;
        }
    }
    return ParseFloat(text);
}

std::string QuantityResult(const quantity::TUnitConversion& conversion, Extended value,
                           const TNumberForm& form) {
    // Conversion comes first, so `form` affects only the digits written. Exceptions pass through:
    // TQueryAnswers::Published turns an EUsageError into a note.
    return FormatNumber(quantity::ConvertValue(conversion, value), form);
}

} // namespace zorvik::query
