// QuantityScanner: where a number ends and a unit begins, and which
// operators stand between quantities rather than inside a unit.
#include "quantity/QuantityScanner.h"

#include "base/Errors.h"
#include "base/ShownText.h"
#include "numbers/NumberForms.h"

namespace zorvik::quantity {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Only the end is trimmed: UnitText uses this to see the last character written before a run of
// blanks.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// `at` may equal the size of the text but not pass it, or substr throws. A text that ends inside
// the word just compares unequal.
bool StartsWith(std::string_view text, std::size_t at, std::string_view word) {
    return text.substr(at, word.size()) == word;
}

// The marks of feet and inches, after which a number starts the next part
// ("5'10\"", "4'-8 3/8\"").
bool EndsInPrime(std::string_view text) {
    for (const std::string_view prime : {"'", "\"", "\u2032", "\u2033"})
        if (text.size() >= prime.size() && text.substr(text.size() - prime.size()) == prime) return true;
    return false;
}

// An operator between quantities at `at`, with its length: the ASCII ones
// and their typographic forms.
std::size_t OperatorAt(std::string_view text, std::size_t at, EItem& kind) {
    // The first match wins, so "**" must stand before "*": the other way round "2**3" would give
    // two Times items instead of one Power.
    static constexpr struct {
        std::string_view Text;
        EItem Kind;
    } kOperators[] = {{"**", EItem::Power},  {"+", EItem::Plus},      {"\u2212", EItem::Minus},
                      {"-", EItem::Minus},   {"*", EItem::Times},     {"\u00D7", EItem::Times},
                      {"\u00B7", EItem::Times}, {"\u22C5", EItem::Times}, {"/", EItem::Divide},
                      {"\u00F7", EItem::Divide}, {"^", EItem::Power}};
    for (const auto& op : kOperators)
        if (StartsWith(text, at, op.Text)) {
            kind = op.Kind;
            return op.Text.size();
        }
    // Zero means no operator, and `kind` is then left as it was, so callers test the length before
    // they trust the kind.
    return 0;
}

// Walks the text once from left to right. Scan looks at the character at at_ and at the kind of
// the item before it, then hands over to Number, PowerNumber or UnitText, which move at_ past what
// they took. The item texts are views into the scanned text, so that text must outlive the items.
// Scan does not set at_ back, so a scanner serves for one text and one call.
class TScanner {
public:
    TScanner(std::string_view text, char mark) : text_(text), mark_(mark) {}

    bool Scan(std::array<TItem, kMostItems>& items, std::size_t& count, std::string& why) {
        count = 0;
        while (at_ < text_.size()) {
            // The start of the text counts as a blank, so a leading operator is read as one and
            // not as the first letter of a unit.
            const bool spaced = at_ == 0 || IsBlank(text_[at_ - 1]);
            if (IsBlank(text_[at_])) {
                ++at_;
                continue;
            }
            // Tested before the slot is taken, so a 65th item fails instead of being written past
            // the array. A fraction that would have joined a number in the last slot fails here
            // too.
            if (count == items.size()) return Fail(why, "is too long to read");
            // The start of the text is treated like an opening parenthesis: no value stands before
            // it, so "-3" there is a negative number.
            const EItem previous = count ? items[count - 1].Kind : EItem::Open;
            const bool afterValue = count && (previous == EItem::Number || previous == EItem::Unit ||
                                              previous == EItem::Close);
            TItem& item = items[count];
            const char c = text_[at_];
            // A hyphen is a sign only where no value stands before it: "5 * -3" gives 5, Times,
            // -3, but "5 -3" gives 5, Minus, 3.
            if (IsDigit(c) || c == mark_ || c == '.' ||
                (c == '-' && !afterValue && at_ + 1 < text_.size() && IsDigit(text_[at_ + 1]))) {
                if (!Number(item, why)) return false;
                // "1 1/2": a whole number and a fraction are one mixed number.
                if (count && previous == EItem::Number && Fraction(item.Text) &&
                    !Fraction(items[count - 1].Text)) {
                    TItem& whole = items[count - 1];
                    // The fraction goes away from zero: "-1 1/2" is -1 - 0.5 = -1.5. The slot it
                    // was read into is not counted, so the next item overwrites it.
                    whole.Value = whole.Value < 0 ? whole.Value - item.Value : whole.Value + item.Value;
                    // The joined text now holds a slash, so a second fraction after it stays a
                    // number of its own.
                    whole.Text = text_.substr(static_cast<std::size_t>(whole.Text.data() - text_.data()),
                                              static_cast<std::size_t>(item.Text.data() + item.Text.size() - whole.Text.data()));
                    continue;
                }
                ++count;
                continue;
            }
            if (c == '(' || c == ')') {
                item = {c == '(' ? EItem::Open : EItem::Close, text_.substr(at_++, 1)};
                ++count;
                continue;
            }
            EItem kind;
            const std::size_t length = OperatorAt(text_, at_, kind);
            // An operator stands between quantities where a blank stands
            // before it, or it follows a closing parenthesis or a number;
            // within a unit's letters it is the unit's own ("m/s2", "N·m").
            // "4'-8": the hyphen between feet and inches joins them.
            if (length && kind == EItem::Minus && !spaced && previous == EItem::Unit &&
                EndsInPrime(items[count - 1].Text)) {
                ++at_;
                continue;
            }
            // A power needs a value before it, with or without blanks. The other operators need a
            // blank, a closing parenthesis or a number before them; failing that, the character
            // becomes the start of a unit's text.
            if (length && (kind == EItem::Power ? afterValue : (spaced || previous == EItem::Close ||
                                                               previous == EItem::Number))) {
                item = {kind, text_.substr(at_, length)};
                at_ += length;
                if (kind == EItem::Power && !PowerNumber(item, why)) return false;
                ++count;
                continue;
            }
            item = {EItem::Unit, UnitText()};
            ++count;
        }
        return true;
    }

private:
    static bool Fraction(std::string_view text) {
        return text.find('/') != std::string_view::npos;
    }

    bool Fail(std::string& why, const std::string& what) {
        why = Quoted(text_) + " " + what;
        return false;
    }

    std::string_view Digits() {
        const std::size_t first = at_;
        while (at_ < text_.size() && IsDigit(text_[at_]))
            ++at_;
        return text_.substr(first, at_ - first);
    }

    // A decimal number, or a fraction "3/4", or a mixed "2-1/2".
    bool Number(TItem& item, std::string& why) {
        const std::size_t first = at_;
        if (text_[at_] == '-') ++at_;
        Digits();
        // Remembered to tell a plain whole number from one with decimals or an exponent. Only the
        // plain one may start a fraction: "3/4" is the number 0.75, but "1.5/2" is 1.5, Divide, 2.
        const std::size_t wholeEnd = at_;
        if (at_ < text_.size() && (text_[at_] == mark_ || text_[at_] == '.') && mark_ == text_[at_]) {
            ++at_;
            Digits();
        }
        // The letter is an exponent only when a digit follows it, directly or after a sign. So
        // "2e3" is 2000, while in "5eV" the number ends at 5 and the unit starts at the e.
        if (at_ + 1 < text_.size() && (text_[at_] == 'E' || text_[at_] == 'e') &&
            (IsDigit(text_[at_ + 1]) ||
             (at_ + 2 < text_.size() && (text_[at_ + 1] == '-' || text_[at_ + 1] == '+') && IsDigit(text_[at_ + 2])))) {
            at_ += 2;
            Digits();
        }
        const std::string_view number = text_.substr(first, at_ - first);
        item = {EItem::Number, number};
        // An Exception thrown while parsing or dividing ends as a plain refusal with a reason, so
        // the caller sees one kind of failure.
        try {
            item.Value = ParseFloat(number, mark_);
            const bool whole = at_ == wholeEnd;
            const auto fractionAt = [&](std::size_t at) {
                return at + 1 < text_.size() && text_[at] == '/' && IsDigit(text_[at + 1]);
            };
            // Without blanks, "10-3/4" is one number, 10.75; written "10 - 3/4" it is three items.
            if (whole && at_ + 1 < text_.size() && text_[at_] == '-' && IsDigit(text_[at_ + 1])) {
                // "2-1/2": a whole number and a fraction, joined.
                const std::size_t save = at_++;
                const std::string_view numerator = Digits();
                if (fractionAt(at_)) {
                    ++at_;
                    const Extended fraction =
                        CheckedDivide(ParseFloat(numerator, mark_), ParseFloat(Digits(), mark_));
                    item.Value = item.Value < 0 ? item.Value - fraction : item.Value + fraction;
                } else {
                    // No fraction followed, as in "2-1": going back to the hyphen lets Scan read
                    // it as Minus between two numbers.
                    at_ = save;
                }
            } else if (whole && fractionAt(at_)) {
                ++at_; // "3/4"
                item.Value = CheckedDivide(item.Value, ParseFloat(Digits(), mark_));
            }
            item.Text = text_.substr(first, at_ - first);
        } catch (const Exception&) {
            return Fail(why, "has a number that does not read");
        }
        return true;
    }

    bool PowerNumber(TItem& item, std::string& why) {
        while (at_ < text_.size() && IsBlank(text_[at_]))
            ++at_;
        bool negative = false;
        if (at_ < text_.size() && text_[at_] == '-') {
            negative = true;
            ++at_;
        }
        const std::string_view digits = Digits();
        // Two digits at most keep the power within -99 to 99, so the sum below cannot overflow.
        if (digits.empty() || digits.size() > 2) return Fail(why, "has a power that is no small whole number");
        item.Power = 0;
        for (const char d : digits)
            item.Power = item.Power * 10 + (d - '0');
        if (negative) item.Power = -item.Power;
        return true;
    }

    // A unit's text: words up to a number, an operator between quantities,
    // or a parenthesis that is not the unit's own.
    std::string_view UnitText() {
        const std::size_t first = at_;
        int depth = 0;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '(') ++depth;
            // At depth 0 the parenthesis closes one of the expression's, so it is left for Scan.
            // In "(5 m/(s2))" the unit is "m/(s2)" and only the last parenthesis ends it.
            if (c == ')' && depth-- == 0) break;
            const std::string_view sofar = text_.substr(first, at_ - first);
            if ((IsDigit(c) || c == '-') && EndsInPrime(sofar)) break;
            if (IsBlank(c)) {
                // A blank alone does not end a unit, so "light year" and even "ft to cm" stay one
                // text. What comes after the blanks decides: an operator ends the unit only if a
                // blank or the end of the text follows it as well.
                std::size_t next = at_;
                while (next < text_.size() && IsBlank(text_[next]))
                    ++next;
                EItem kind = EItem::Unit;
                const std::size_t length = next < text_.size() ? OperatorAt(text_, next, kind) : 0;
                // "second ^ 2": a power written with blanks stays the unit's.
                const std::string_view kept = Trimmed(text_.substr(first, at_ - first));
                const bool power = !kept.empty() && kept.back() == '^';
                // The end of the text is tested first, since the other tests read the character at
                // `next`.
                if (next == text_.size() || (IsDigit(text_[next]) && !power) || text_[next] == '(' ||
                    text_[next] == ')' || (length && kind != EItem::Power &&
                                           (next + length == text_.size() || IsBlank(text_[next + length]))))
                    break;
            }
            // Scan calls this at a character that is no blank, digit or parenthesis, so this step
            // is reached at least once and the scan moves on.
            ++at_;
        }
        std::string_view unit = text_.substr(first, at_ - first);
        while (!unit.empty() && IsBlank(unit.back()))
            unit.remove_suffix(1);
        return unit;
    }

    std::string_view text_;
    char mark_;
    std::size_t at_ = 0;
};

} // namespace

// Entries of `items` from `count` on are not cleared and may be left from an earlier call.
bool ScanQuantity(std::string_view text, char mark, std::array<TItem, kMostItems>& items,
                  std::size_t& count, std::string& why) {
    TScanner scanner(text, mark);
    return scanner.Scan(items, count, why);
}

} // namespace zorvik::quantity
