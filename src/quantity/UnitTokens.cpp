// UnitTokens: the operators a unit is written with, and powers after "^".
#include "quantity/UnitTokens.h"

namespace zorvik::quantity {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// An operator at `at`: its token kind and byte length; 0 for none.
std::size_t OperatorAt(std::string_view text, std::size_t at, EToken& kind) {
    const char c = text[at];
    const std::string_view rest = text.substr(at);
    switch (c) {
    case '*':
        // Looked at before the single "*", or "m**2" would read as two multiplications.
        if (rest.size() > 1 && rest[1] == '*') {
            kind = EToken::Power;
            return 2;
        }
        kind = EToken::Times;
        return 1;
    case '/': kind = EToken::Divide; return 1;
    case '(': kind = EToken::Open; return 1;
    case ')': kind = EToken::Close; return 1;
    case '^': kind = EToken::Power; return 1;
    default: break;
    }
    // These signs take several bytes in UTF-8, so they are compared as strings and their full
    // length is returned. substr stops at the end of the text, so a cut-off sign does not match.
    for (const std::string_view times : {"\u00B7", "\u22C5", "\u00D7", "\u2219"})
        if (rest.substr(0, times.size()) == times) {
            kind = EToken::Times;
            return times.size();
        }
    // `kind` is not set on this path; callers may read it only after a length other than 0.
    return 0;
}

bool IsSeparator(char c) {
    // A hyphen separates words, so "N-m" is a product. The minus of "m^-1" does not get here, as
    // ReadPower has taken it already.
    return c == ' ' || c == '\t' || c == '-';
}

// The whole number after "^" or "**": an optional sign (ASCII or U+2212),
// then digits.
bool ReadPower(std::string_view text, std::size_t& at, int& power) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    } else if (text.substr(at, 3) == "\u2212") {
        negative = true;
        at += 3;
    }
    const std::size_t first = at;
    int value = 0;
    // Stops once the value reaches 100, so a long row of digits cannot overflow the int: "99"
    // passes, "100" and "1000" are refused.
    while (at < text.size() && IsDigit(text[at]) && value < 100)
        value = value * 10 + (text[at++] - '0');
    if (at == first || value >= 100) return false;
    power = negative ? -value : value;
    return true;
}

} // namespace

// Appends to `tokens`, which must come in empty. The texts are views into `text` and live no
// longer than it does.
bool Tokenize(std::string_view text, TTokens& tokens, TReadFault& fault, bool allowNumbers) {
    std::size_t at = 0;
    const auto add = [&](TToken token) {
        // Operators and numbers count towards kMostWords as well.
        if (tokens.Count == kMostWords) {
            fault = {EReadFault::TooLong, text, {}};
            return false;
        }
        tokens.Items[tokens.Count++] = token;
        return true;
    };
    while (at < text.size()) {
        if (IsSeparator(text[at])) {
            ++at;
            continue;
        }
        EToken kind;
        if (const std::size_t length = OperatorAt(text, at, kind)) {
            const std::size_t start = at;
            at += length;
            TToken token{kind, text.substr(start, length)};
            if (kind == EToken::Power && !ReadPower(text, at, token.Power)) {
                // ReadPower has moved `at` to where it gave up, and one byte more is shown: for
                // "m^x" the fault reads "^x".
                fault = {EReadFault::Syntax, text.substr(start, at - start + 1), {}};
                return false;
            }
            if (!add(token)) return false;
            continue;
        }
        const std::size_t start = at;
        // Tested at a token's start only, so the 2 of "m2" stays in its word.
        if (IsDigit(text[at]) || text[at] == '.') {
            while (at < text.size() && (IsDigit(text[at]) || text[at] == '.'))
                ++at;
            // An "e" counts as an exponent only before a digit or a sign: "1eV" is cut into the
            // number "1" and the word "eV".
            if (at + 1 < text.size() && (text[at] == 'E' || text[at] == 'e') &&
                (IsDigit(text[at + 1]) || text[at + 1] == '-' || text[at + 1] == '+')) {
                at += 2;
                while (at < text.size() && IsDigit(text[at]))
                    ++at;
            }
            const std::string_view number = text.substr(start, at - start);
            // Compared as text, so "1.0" is refused where "1" passes.
            if (!allowNumbers && number != "1") {
                fault = {EReadFault::Syntax, number, {}};
                return false;
            }
            if (!add({EToken::Number, number})) return false;
            continue;
        }
        // The first byte is neither separator nor operator, as tested above, so a word has at
        // least one byte and the outer loop moves on.
        while (at < text.size() && !IsSeparator(text[at])) {
            EToken ignored;
            if (OperatorAt(text, at, ignored)) break;
            ++at;
        }
        if (!add({EToken::Word, text.substr(start, at - start)})) return false;
    }
    return true;
}

} // namespace zorvik::quantity
