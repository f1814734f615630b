// UnitLookup: the five steps of finding one name.
#include "quantity/UnitLookup.h"

#include <algorithm>

namespace zorvik::quantity {

namespace {

// Only ASCII letters change, byte for byte, so a lowered name keeps its length and positions, and
// the bytes of UTF-8 signs pass through unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Needs `rows` sorted by View(), which puts equal names side by side. The result is a view into
// the table, empty when the name is not there.
std::span<const TNameRow> RowsOf(std::span<const TNameRow> rows, std::string_view text) {
    const auto less = [](const TNameRow& row, std::string_view key) {
        return row.View() < key;
    };
    const auto first = std::lower_bound(rows.begin(), rows.end(), text, less);
    auto last = first;
    while (last != rows.end() && last->View() == text)
        ++last;
    return {first, last};
}

// A unit already found with the same prefix is not added again and keeps its first flags. Once
// kMost candidates are held, further ones are dropped.
void Add(TCandidates& found, std::uint16_t unit, int prefix, std::uint8_t flags) {
    for (std::size_t k = 0; k < found.Count; ++k)
        if (found.Items[k].Unit == unit && found.Items[k].Prefix == prefix) return;
    if (found.Count < TCandidates::kMost)
        found.Items[found.Count++] = {unit, static_cast<std::int8_t>(prefix), flags};
}

// Steps 1 to 5 of the lookup on a name already normalized (`exact`, and
// `lower` the same in lower case).
bool FindNormalized(const TUnitTable& table, std::string_view exact, std::string_view lower,
                    TCandidates& found, TReadFault& fault) {
    // FindName may call this twice with the same `found`, so it starts empty. Each step that finds
    // something ends the search, so the order is the ranking: a symbol as written hides a prefixed
    // reading of the same letters.
    found.Count = 0;
    // 1. A symbol as written.
    for (const TNameRow& row : RowsOf(table.Symbols, exact))
        Add(found, row.Unit, -1, row.Flags);
    if (found.Count > 0) return true;
    // 2. A name, in any case.
    for (const TNameRow& row : RowsOf(table.Folded, lower))
        if (!(row.Flags & kNameSymbol)) Add(found, row.Unit, -1, row.Flags);
    // Folded holds symbols as well as names, told apart by kNameSymbol. Step 2 passes the symbols
    // over, so that a symbol in the wrong case counts only in step 5.
    if (found.Count > 0) return true;
    // 3. A prefix's symbol and a symbol, as written.
    for (std::size_t p = 0; p < table.Prefixes.size(); ++p) {
        const std::string_view symbol = table.Prefixes[p].Symbol;
        // Something must be left after the prefix, so a prefix alone is no unit. Case counts here,
        // which keeps "mW" and "MW" apart.
        if (exact.size() <= symbol.size() || exact.substr(0, symbol.size()) != symbol) continue;
        for (const TNameRow& row : RowsOf(table.Symbols, exact.substr(symbol.size())))
            if (table.Units[row.Unit].Prefixes == EPrefixes::SI)
                Add(found, row.Unit, static_cast<int>(p), row.Flags);
    }
    if (found.Count > 0) return true;
    // 4. A prefix's name and a name, with or without a blank between them.
    for (std::size_t p = 0; p < table.Prefixes.size(); ++p) {
        const std::string_view name = table.Prefixes[p].Name;
        if (lower.size() <= name.size() || lower.substr(0, name.size()) != name) continue;
        std::string_view rest = lower.substr(name.size());
        // "kilometer" and "kilo meter" both leave "meter". The size test above ensures that `rest`
        // has a first character.
        if (rest.front() == ' ') rest.remove_prefix(1);
        for (const TNameRow& row : RowsOf(table.Folded, rest))
            if (!(row.Flags & kNameSymbol) && table.Units[row.Unit].Prefixes == EPrefixes::SI)
                Add(found, row.Unit, static_cast<int>(p), row.Flags);
    }
    if (found.Count > 0) return true;
    // 5. A symbol in another case: only where just one is meant.
    if (lower.size() < 2) return false;
    // One-byte texts have already left, so a symbol of one letter is taken only in the case it is
    // written in.
    for (const TNameRow& row : RowsOf(table.Folded, lower))
        if (row.Flags & kNameSymbol) Add(found, row.Unit, -1, row.Flags);
    char prefixLower[16];
    for (std::size_t p = 0; p < table.Prefixes.size(); ++p) {
        const std::string_view symbol = table.Prefixes[p].Symbol;
        if (lower.size() <= symbol.size() || symbol.size() > sizeof prefixLower) continue;
        for (std::size_t i = 0; i < symbol.size(); ++i)
            prefixLower[i] = Lower(symbol[i]);
        // Prefixes that differ only in case match alike here. Where the table has both "M" and
        // "m", "MHZ" collects hertz once with each and ends as ambiguous.
        if (lower.substr(0, symbol.size()) != std::string_view(prefixLower, symbol.size())) continue;
        for (const TNameRow& row : RowsOf(table.Folded, lower.substr(symbol.size())))
            if ((row.Flags & kNameSymbol) && table.Units[row.Unit].Prefixes == EPrefixes::SI)
                Add(found, row.Unit, static_cast<int>(p), row.Flags);
    }
    // With nothing found `fault` stays untouched, which tells FindName that it may still try the
    // name without its power.
    if (found.Count <= 1) return found.Count == 1;
    // Several symbols differ from this one only in case: which is meant is
    // not for us to guess.
    fault.Fault = EReadFault::CaseAmbiguous;
    fault.Candidates.clear();
    for (std::size_t k = 0; k < found.Count; ++k) {
        const TCandidate& c = found.Items[k];
        // Three candidates are listed as "A, B or C": the second gets the comma, the last the
        // "or".
        if (k > 0) fault.Candidates += k + 1 == found.Count ? " or " : ", ";
        if (c.Prefix >= 0) fault.Candidates += table.Prefixes[static_cast<std::size_t>(c.Prefix)].Symbol;
        fault.Candidates += table.Units[c.Unit].Name;
    }
    // Emptied so that the refused candidates cannot be taken for an answer.
    found.Count = 0;
    return false;
}

// The power written at the end of a name: superscript digits (with "⁻"),
// or ASCII digits after a letter. 0 bytes when there is none.
std::size_t PowerSuffix(std::string_view name, int& power) {
    // The index is the digit's value. The signs differ in length, two bytes for ¹ ² ³ and three
    // for the others, so each step back uses the sign's own size.
    static constexpr std::string_view kSuperscripts[] = {
        "\u2070", "\u00B9", "\u00B2", "\u00B3", "\u2074",
        "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
    std::size_t end = name.size();
    // Digits are read from the end, so `scale` grows: "m¹²" gives 2, then 2 + 1 * 10 = 12. Two
    // digits at most are taken.
    int value = 0, scale = 1, digits = 0;
    for (bool more = true; more && digits < 2;) {
        more = false;
        for (int d = 0; d < 10; ++d) {
            const std::string_view s = kSuperscripts[d];
            // The strict comparison leaves at least one byte in front, so a name is never used up
            // by its power.
            if (end > s.size() && name.substr(end - s.size(), s.size()) == s) {
                value += d * scale;
                scale *= 10;
                end -= s.size();
                ++digits;
                more = true;
                break;
            }
        }
    }
    if (digits > 0) {
        constexpr std::string_view kMinus = "\u207B";
        if (end > kMinus.size() && name.substr(end - kMinus.size(), kMinus.size()) == kMinus) {
            end -= kMinus.size();
            value = -value;
        }
        power = value;
        return name.size() - end;
    }
    while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9' && name.size() - end < 2)
        --end;
    if (end == name.size() || end == 0) return 0;
    const char before = name[end - 1];
    // In "ft123" only "23" is taken, and the "1" before it is no letter, so there is no power. The
    // same holds for "m-2", which arrives normalized as "m 2".
    if (!((before >= 'a' && before <= 'z') || (before >= 'A' && before <= 'Z'))) return 0;
    power = 0;
    for (std::size_t i = end; i < name.size(); ++i)
        power = power * 10 + (name[i] - '0');
    return name.size() - end;
}

} // namespace

// A blank is written only when a further character follows it, which drops blanks at both ends: "
// light - year " becomes "light year". No terminator is added, and a name of blanks alone gives 0.
std::size_t NormalizeName(std::string_view name, char* out, std::size_t room, bool lowerCase) {
    std::size_t size = 0;
    bool gap = false;
    for (const char c : name) {
        if (c == ' ' || c == '\t' || c == '-') {
            gap = size > 0;
            continue;
        }
        if (gap) {
            if (size == room) return room + 1;
            out[size++] = ' ';
            gap = false;
        }
        if (size == room) return room + 1;
        out[size++] = lowerCase ? Lower(c) : c;
    }
    return size;
}

bool StartsLongerName(const TUnitTable& table, std::string_view word) {
    char lower[kLongestText];
    // One byte more than the word is needed, for the blank added below.
    if (word.empty() || word.size() + 1 > sizeof lower) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        lower[i] = Lower(word[i]);
    const std::string_view bare(lower, word.size());
    for (const TPrefixRow& prefix : table.Prefixes)
        if (bare == prefix.Name) return true;
    lower[word.size()] = ' ';
    const std::string_view key(lower, word.size() + 1);
    // Rows that start with the key sort together from the key's own place on, so looking at the
    // first row not below it is enough.
    const auto at = std::lower_bound(table.Folded.begin(), table.Folded.end(), key,
                                     [](const TNameRow& row, std::string_view k) {
                                         return row.View() < k;
                                     });
    return at != table.Folded.end() && at->View().substr(0, key.size()) == key;
}

bool StartsName(const TUnitTable& table, std::string_view words) {
    char lower[kLongestText];
    const std::size_t size = NormalizeName(words, lower, sizeof lower, true);
    if (size == 0 || size > sizeof lower) return false;
    const std::string_view key(lower, size);
    const std::string_view first = key.substr(0, key.find(' '));
    for (const TPrefixRow& prefix : table.Prefixes)
        if (first == prefix.Name) return true;
    // The name may end in a power ("square feet" no, but "light years2"):
    // the words without their last digits start it too.
    std::string_view stem = key;
    // Superscripts are made of bytes from 0x80 up, so this takes them off along with ASCII digits.
    // A name made only of such bytes, like "°", would vanish, and is then looked up whole.
    while (!stem.empty() && ((stem.back() >= '0' && stem.back() <= '9') ||
                             static_cast<unsigned char>(stem.back()) >= 0x80))
        stem.remove_suffix(1);
    if (stem.empty()) stem = key;
    const auto at = std::lower_bound(table.Folded.begin(), table.Folded.end(), stem,
                                     [](const TNameRow& row, std::string_view k) {
                                         return row.View() < k;
                                     });
    // No blank is asked for after the stem, so a part of a word passes too: a true result still
    // needs FindName to confirm it.
    return at != table.Folded.end() && at->View().substr(0, stem.size()) == stem;
}

bool EqualFolded(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (Lower(text[i]) != word[i]) return false;
    return true;
}

bool EndsFolded(std::string_view text, std::string_view tail) {
    // The size test comes first, as the subtraction would wrap around for a text shorter than the
    // tail.
    return text.size() >= tail.size() && EqualFolded(text.substr(text.size() - tail.size()), tail);
}

// `fault` must come in as None: it is not reset here, and one left from an earlier call would stop
// the search before the power is tried.
bool FindName(const TUnitTable& table, std::string_view name, TCandidates& found, int& power,
              TReadFault& fault) {
    char exact[kLongestText], lower[kLongestText];
    const std::size_t size = NormalizeName(name, exact, sizeof exact, false);
    if (size == 0 || size > sizeof exact) return false;
    for (std::size_t i = 0; i < size; ++i)
        lower[i] = Lower(exact[i]);
    const std::string_view e(exact, size), l(lower, size);
    power = 1;
    // The whole name goes first, so a unit whose own name ends in a digit is not split into a name
    // and a power.
    if (FindNormalized(table, e, l, found, fault)) return true;
    if (fault.Fault != EReadFault::None) {
        fault.Word = name;
        return false;
    }
    int written = 1;
    const std::size_t suffix = PowerSuffix(e, written);
    if (suffix == 0 || written == 0) return false;
    // Both forms are cut by the same number of bytes. "s⁻¹" has 6 bytes and a suffix of 5, which
    // leaves "s"; `power` stays 1 unless this lookup succeeds.
    if (!FindNormalized(table, e.substr(0, size - suffix), l.substr(0, size - suffix), found, fault)) {
        if (fault.Fault != EReadFault::None) fault.Word = name;
        return false;
    }
    power = written;
    return true;
}

} // namespace zorvik::quantity
