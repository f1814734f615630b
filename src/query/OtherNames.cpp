// OtherNames: typed unit names read as products of atoms, and the table of
// those readings built from the catalogue's definitions.
#include "OtherNames.h"

#include "FoldName.h"
#include "OtherNamesTable.h"
#include "ShownText.h"

#include <algorithm>
#include <cstring>

namespace zorvik::query {

namespace {

using other_names::kAtomCount;
using other_names::kAtoms;
using other_names::kDefinitionCount;
using other_names::kDefinitions;

// Longest phrase an atom is spelt with, in words ("centimetres of mercury").
constexpr std::size_t kPhraseWords = 3;
// The token array's fixed size: a name that needs a 25th token is refused whole rather than read
// in part.
constexpr std::size_t kTokens = 24;

enum class EToken : std::uint8_t { Word, Join, Product, Over, Power };

// A piece of a typed name. Join: a blank, '-', '.' or a parenthesis, which
// may stand inside a phrase ("light-year", "fl. oz."); Product: '*', '·',
// '⋅' or '×'; Over: '/'; Power: an exponent ("^2", "²", "⁻¹", the "-1" of
// "h-1").
struct TToken {
    EToken Kind;
    // Byte offsets into the lower-case text, valid for the typed text too because Read requires
    // equal lengths. One byte each, so kLongest, which Read checks before splitting, must not pass
    // 255.
    std::uint8_t Start, Length;
    std::int8_t Power;
};

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of a multi-byte mark at `at` that separates or raises, with
// what it is; 0 for none.
std::size_t MarkAt(std::string_view text, std::size_t at, EToken& kind, int& power) {
    // A byte past the end counts as 0, which no mark contains, so a mark cut off by the end of the
    // text is not matched.
    const auto byte = [&](std::size_t k) {
        return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0u;
    };
    if (byte(0) == 0xC2 && byte(1) == 0xB7) return kind = EToken::Product, 2; // ·
    if (byte(0) == 0xC3 && byte(1) == 0x97) return kind = EToken::Product, 2; // ×
    if (byte(0) == 0xE2 && byte(1) == 0x8B && byte(2) == 0x85)
        return kind = EToken::Product, 3; // ⋅
    // Set before the tests, so `kind` says Power even when 0 is returned: a caller must look at
    // the length before it uses `kind`. `power` is written for exponents alone.
    kind = EToken::Power;
    if (byte(0) == 0xC2 && byte(1) == 0xB2) return power = 2, 2;                     // ²
    if (byte(0) == 0xC2 && byte(1) == 0xB3) return power = 3, 2;                     // ³
    if (byte(0) == 0xC2 && byte(1) == 0xB9) return power = 1, 2;                     // ¹
    if (byte(0) == 0xE2 && byte(1) == 0x81 && byte(2) == 0xBB) return power = -1, 3; // ⁻
    return 0;
}

// Ends a word at the marks for which Tokens starts another token; a separator added there must be
// added here too, or the word before would swallow it. Digits do not end a word, so "m2" arrives
// in Read as one word.
bool EndsWord(std::string_view text, std::size_t at) {
    if (at >= text.size()) return true;
    const char c = text[at];
    if (c == ' ' || c == '-' || c == '.' || c == '*' || c == '/' || c == '(' || c == ')' ||
        c == '^')
        return true;
    EToken kind;
    int power;
    return MarkAt(text, at, kind, power) != 0;
}

// `text` split into tokens; false when it holds more than kTokens or an
// exponent that does not read.
bool Tokens(std::string_view text, TToken (&tokens)[kTokens], std::size_t& count) {
    count = 0;
    const auto push = [&](EToken kind, std::size_t start, std::size_t length, int power) {
        if (count == kTokens) return false;
        tokens[count++] = {kind, static_cast<std::uint8_t>(start),
                           static_cast<std::uint8_t>(length), static_cast<std::int8_t>(power)};
        return true;
    };
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        EToken kind;
        int power = 0;
        const bool afterWord = count > 0 && tokens[count - 1].Kind == EToken::Word;
        // A '-' is a sign only straight after a word and before a digit; elsewhere it is a join,
        // as in "light-year". For "h-1" the token starts at 1, has length 2 and power -1.
        if (c == '^' ||
            (c == '-' && afterWord && at + 1 < text.size() && IsAsciiDigit(text[at + 1]))) {
            // "^2", "^-1", "h-1": one digit, signed.
            std::size_t k = at + (c == '^' ? 1 : 0);
            int sign = 1;
            if (k < text.size() && (text[k] == '-' || text[k] == '+'))
                sign = text[k++] == '-' ? -1 : 1;
            if (k >= text.size() || !IsAsciiDigit(text[k])) return false;
            // A second digit refuses the name instead of leaving the rest to be read as a word:
            // "m^10" is not m^1 followed by "0".
            if (k + 1 < text.size() && IsAsciiDigit(text[k + 1])) return false;
            if (!push(EToken::Power, at, k + 1 - at, sign * (text[k] - '0'))) return false;
            at = k + 1;
        } else if (const std::size_t length = MarkAt(text, at, kind, power)) {
            if (kind == EToken::Power && count > 0 && tokens[count - 1].Kind == EToken::Power &&
                tokens[count - 1].Power == -1 && power > 0) {
                // In "s⁻²" the minus has already been pushed as a power of -1; the digit turns
                // that token into -2 and lengthens it from 3 bytes to 5, so Read meets one
                // exponent and not two.
                tokens[count - 1].Power = static_cast<std::int8_t>(-power); // ⁻ then a digit
                tokens[count - 1].Length =
                    static_cast<std::uint8_t>(tokens[count - 1].Length + length);
            } else if (!push(kind, at, length, power)) {
                return false;
            }
            at += length;
        } else if (c == ' ' || c == '-' || c == '.') {
            // "fl. oz.": one join, however many marks.
            if (count == 0 || tokens[count - 1].Kind != EToken::Join)
                if (!push(EToken::Join, at, 1, 0)) return false;
            ++at;
        } else if (c == '*') {
            if (!push(EToken::Product, at, 1, 0)) return false;
            ++at;
        } else if (c == '(' || c == ')') {
            // Grouping only: after a '/' all is under the line anyway.
            if (count == 0 || tokens[count - 1].Kind != EToken::Join)
                if (!push(EToken::Join, at, 1, 0)) return false;
            ++at;
        } else if (c == '/') {
            if (!push(EToken::Over, at, 1, 0)) return false;
            ++at;
        } else {
            // Starts one byte on, so the loop advances whatever the first byte is.
            std::size_t end = at + 1;
            while (!EndsWord(text, end))
                ++end;
            if (!push(EToken::Word, at, end - at, 0)) return false;
            at = end;
        }
    }
    return true;
}

// Changes ASCII letters alone and keeps the length, so an offset into the result fits the original
// text as well.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string Plural(const std::string& word) {
    const auto endsWith = [&](std::string_view end) {
        return word.size() >= end.size() &&
               word.compare(word.size() - end.size(), end.size(), end) == 0;
    };
    // "inch" gives "inches" and "metre" gives "metres"; irregular plurals have to be spelt out in
    // the table.
    if (endsWith("s") || endsWith("x") || endsWith("z") || endsWith("ch") || endsWith("sh"))
        return word + "es";
    return word + "s";
}

// The '|'-separated parts of a table text.
std::vector<std::string_view> Parts(std::string_view text) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t bar = text.find('|', start);
        // The parts are views into `text`, which must outlive them. Without a bar the whole text
        // is one part, and an empty text gives one empty part.
        parts.push_back(text.substr(start, bar - start));
        if (bar == std::string_view::npos) return parts;
        start = bar + 1;
    }
}

} // namespace

// Keeps each side sorted by atom, so the order in which a name lists its factors does not matter.
// A negative power changes sides: an atom to the -2 over the line is stored as 2 under it. An atom
// on both sides is not cancelled. False means the key cannot hold the product, or that `once`
// forbids a second mention on that side.
bool TOtherNames::TReadingKey::Add(TFactor factor, bool under, bool once) {
    if (factor.Power == 0) return true;
    if (factor.Power < 0) {
        factor.Power = static_cast<std::int8_t>(-factor.Power);
        under = !under;
    }
    TFactor* side = under ? Under : Over;
    std::size_t& count = under ? UnderCount : OverCount;
    std::size_t at = 0;
    while (at < count && side[at].Atom < factor.Atom)
        ++at;
    if (at < count && side[at].Atom == factor.Atom) {
        if (once) return false;
        const int power = side[at].Power + factor.Power;
        if (power > 9) return false;
        side[at].Power = static_cast<std::int8_t>(power);
        return true;
    }
    if (count == kFactors) return false;
    // Opens a gap at the sorted place; the check above guarantees room for one more factor.
    std::copy_backward(side + at, side + count, side + count + 1);
    side[at] = factor;
    ++count;
    return true;
}

// Multiplies in `other` raised to `power`, its lower side going opposite to its upper one. With
// a/b^2 and power -2, a gets -4/2 = -2 and lands under as a^2, while b gets -4 and lands over as
// b^4. On false the key may already hold some of the factors, so the caller must drop it.
bool TOtherNames::TReadingKey::Multiply(const TReadingKey& other, int power, bool under,
                                        bool once) {
    for (std::size_t k = 0; k < other.OverCount; ++k)
        if (!Add({other.Over[k].Atom, static_cast<std::int8_t>(other.Over[k].Power * power)}, under,
                 once))
            return false;
    for (std::size_t k = 0; k < other.UnderCount; ++k)
        if (!Add({other.Under[k].Atom, static_cast<std::int8_t>(other.Under[k].Power * power)},
                 !under, once))
            return false;
    return true;
}

// The key's text for readings_: three bytes a factor, low atom byte first, with '/' between the
// sides, hence the buffer's 2 * kFactors * 3 + 1. Atom 258 squared is the bytes 2, 1, 2. The view
// points into `buffer` and may contain zero bytes.
std::string_view TOtherNames::TReadingKey::Bytes(char (&buffer)[2 * kFactors * 3 + 1]) const {
    std::size_t size = 0;
    const auto put = [&](const TFactor* side, std::size_t count) {
        for (std::size_t k = 0; k < count; ++k) {
            buffer[size++] = static_cast<char>(side[k].Atom & 0xFF);
            buffer[size++] = static_cast<char>(side[k].Atom >> 8);
            buffer[size++] = static_cast<char>(side[k].Power);
        }
    };
    put(Over, OverCount);
    buffer[size++] = '/';
    put(Under, UnderCount);
    return {buffer, size};
}

TOtherNames::TOtherNames(const TNameTable& catalogue) {
    // Atoms come first: reading a definition looks up their spellings and multiplies their
    // readings.
    AddAtoms();
    AddDefinitions(catalogue);
}

void TOtherNames::AddAtoms() {
    atoms_.reserve(kAtomCount);
    for (std::size_t a = 0; a < kAtomCount; ++a) {
        const auto atom = static_cast<std::uint16_t>(a);
        TAtom entry;
        for (std::string_view spelling : Parts(kAtoms[a].Spellings)) {
            // A leading '=' makes the spelling case-sensitive, a trailing '+' adds its plural:
            // "metre+" is found as "metre" and "metres". front() and back() need a character, so
            // the table may hold no empty spelling.
            const bool exact = spelling.front() == '=';
            const bool plural = spelling.back() == '+';
            if (exact) spelling.remove_prefix(1);
            if (plural) spelling.remove_suffix(1);
            entry.Listed.emplace_back(spelling);
            std::vector<std::string> forms{std::string(spelling)};
            if (plural) forms.push_back(Plural(forms.front()));
            for (const std::string& form : forms) {
                // An atom as a unit reference of a table made for names.
                TNameTable& table = exact ? byExact_ : byLower_;
                const std::string key = exact ? form : Lower(form);
                // Checked within one table only: an exact spelling may equal a lower-case one, and
                // AtomOf then prefers the exact. Keeping the first holder of a key leaves one atom
                // per key, which AtomOf relies on.
                if (table.Find(key))
                    faults_.push_back("atom spelling '" + key + "' given twice");
                else
                    table.Add(key, {atom, 0});
            }
        }
        entry.Name = entry.Listed.front();
        if (kAtoms[a].Lacking) entry.Meaning = kAtoms[a].Lacking;
        if (kAtoms[a].Closest) entry.Closest = kAtoms[a].Closest;
        atoms_.push_back(std::move(entry));
        TReadingKey& reading = atoms_.back().Reading;
        // An atom without Means is its own factor; the others take the reading of their Means, so
        // that both spellings end in the same key. Means can name only atoms earlier in the table,
        // since later ones have no spelling or reading yet; otherwise it is recorded as a fault.
        if (!kAtoms[a].Means) {
            reading.Add({atom, 1}, false, true);
        } else if (const std::string means = kAtoms[a].Means; !Read(means, Lower(means), reading)) {
            faults_.push_back("'" + means + "' does not read");
        }
    }
}

void TOtherNames::AddDefinitions(const TNameTable& catalogue) {
    for (std::size_t d = 0; d < kDefinitionCount; ++d) {
        const std::string unitName = FoldName(kDefinitions[d].Unit);
        const std::vector<TUnitRef>* units = catalogue.Find(unitName);
        // A definition must name exactly one catalogue unit; with none or several it is recorded
        // as a fault and skipped, and the rest still load.
        if (!units || units->size() != 1) {
            faults_.push_back(std::string("no one unit '") + kDefinitions[d].Unit + "'");
            continue;
        }
        const TUnitRef unit = units->front();
        // Unit in the high 16 bits, class in the low: unit 3 of class 2 is 196610. NamesOf must
        // pack them the same way.
        std::vector<std::string>& listed = names_[std::uint32_t{unit.Unit} << 16 | unit.Class];
        for (const std::string_view text : Parts(kDefinitions[d].Readings)) {
            const std::string lower = Lower(text);
            TReadingKey key;
            if (!Read(text, lower, key)) {
                faults_.push_back("'" + std::string(text) + "' does not read");
                continue;
            }
            char buffer[2 * kFactors * 3 + 1];
            const std::string_view bytes = key.Bytes(buffer);
            const std::vector<TUnitRef>* known = readings_.Find(bytes);
            const bool again = known && std::any_of(known->begin(), known->end(), [&](TUnitRef u) {
                                   return u.Unit == unit.Unit && u.Class == unit.Class;
                               });
            // Two definitions of one unit may reduce to the same key; the unit is then added once.
            // Different units sharing a key are all kept, and Find returns them together.
            if (!again) readings_.Add(bytes, unit);
            // A definition that is one atom lists that atom's spellings;
            // others list themselves.
            const std::optional<std::uint16_t> atom = AtomOf(text, lower);
            if (!atom) {
                listed.emplace_back(text);
                spellings_.push_back({std::string(text), unit});
                continue;
            }
            for (const std::string& spelling : atoms_[*atom].Listed) {
                // Repeats and the unit's own name are left out of the listed names, but spellings_
                // still receives each of them in lower case. Plurals made by '+' are in neither.
                if (std::find(listed.begin(), listed.end(), spelling) == listed.end() &&
                    Lower(spelling) != unitName)
                    listed.push_back(spelling);
                spellings_.push_back({Lower(spelling), unit});
            }
        }
    }
}

std::optional<std::uint16_t> TOtherNames::AtomOf(std::string_view kept,
                                                 std::string_view lower) const {
    // Exact spellings win, so that case can tell two atoms apart before it is ignored.
    if (const std::vector<TUnitRef>* found = byExact_.Find(kept)) return found->front().Unit;
    if (const std::vector<TUnitRef>* found = byLower_.Find(lower)) return found->front().Unit;
    return std::nullopt;
}

// Reads the tokens from left to right, holding one atom back until its power is settled. In
// "m^2/s", with m and s standing for themselves, m is held, raised to 2 and put over the line by
// '/', and s is put under it at the end. On false `key` may be half filled.
bool TOtherNames::Read(std::string_view kept, std::string_view lower, TReadingKey& key) const {
    key = {};
    if (lower.empty() || lower.size() > kLongest || kept.size() != lower.size()) return false;
    TToken tokens[kTokens];
    std::size_t count = 0;
    if (!Tokens(lower, tokens, count)) return false;
    bool under = false;
    int pending = 1; // "square", "cubic": the power of the next atom
    // The atom read last, held until no power can follow it any more, so
    // that "s^-2" and "m squared" count it once at its whole power.
    std::optional<std::uint16_t> held;
    int heldPower = 0;
    // Multiplies the held atom's reading into the key on the current side; with nothing held it
    // succeeds at once. It must run before `under` changes, or the atom would land on the wrong
    // side of the line.
    const auto flush = [&] {
        const bool done = !held || key.Multiply(atoms_[*held].Reading, heldPower, under, true);
        held.reset();
        return done;
    };
    const auto raise = [&](int power) {
        if (!held || heldPower != 1) return false; // "m2^2", "sq ft^2"
        heldPower = power;
        return true;
    };
    // Whether an atom must come next: at the start, and after '/', "per"
    // or '*', so that "m/", "/h", "m//s" and "m*" read as no unit.
    bool needAtom = true;
    const auto over = [&] {
        // Everything after the line is under it: "W/m2 K", "Btu/h/ft2".
        if (needAtom || !flush() || pending != 1) return false;
        // Nothing sets this back, so a second '/' also divides: a/b/c is a over b and c.
        under = true;
        needAtom = true;
        return true;
    };
    // No phrase can overflow these: its words come from the text, and each blank put between them
    // replaces at least one byte there.
    char keptPhrase[kLongest + 1], lowerPhrase[kLongest + 1];
    for (std::size_t t = 0; t < count;) {
        const TToken& token = tokens[t];
        const std::string_view word = lower.substr(token.Start, token.Length);
        bool read = true;
        if (token.Kind == EToken::Join) {
            // Between atoms of a product, or a phrase's words: read below.
        } else if (token.Kind == EToken::Product) {
            read = !needAtom;
            needAtom = true;
        } else if (token.Kind == EToken::Over || word == "per") {
            read = over();
        } else if (token.Kind == EToken::Power) {
            read = raise(token.Power);
        } else if (word == "squared" || word == "cubed") {
            read = raise(word.front() == 's' ? 2 : 3);
        } else if (word == "sq" || word == "square" || word == "cu" || word == "cubic") {
            // The atom before is finished first, since this power belongs to the next one. A
            // second prefix, as in "square cubic", is refused.
            read = flush() && pending == 1;
            pending = word.front() == 's' ? 2 : 3;
        } else {
            if (!flush()) return false;
            // The longest phrase of words joined by blanks, '-' or '.' that
            // is an atom, joined with single blanks as the table spells it.
            std::size_t words[kPhraseWords] = {t};
            std::size_t wordCount = 1;
            // Steps over a join and a word at a time; a '/', a product mark or an exponent ends
            // the phrase.
            for (std::size_t k = t + 1; wordCount < kPhraseWords && k + 1 < count; k += 2) {
                if (tokens[k].Kind != EToken::Join || tokens[k + 1].Kind != EToken::Word) break;
                words[wordCount++] = k + 1;
            }
            // Tries three words, then two, then one, so a longer spelling wins over an atom that
            // is merely its first word.
            for (std::size_t n = wordCount; n >= 1 && !held; --n) {
                std::size_t size = 0;
                for (std::size_t w = 0; w < n; ++w) {
                    const TToken& part = tokens[words[w]];
                    if (w > 0) {
                        keptPhrase[size] = lowerPhrase[size] = ' ';
                        ++size;
                    }
                    std::memcpy(keptPhrase + size, kept.data() + part.Start, part.Length);
                    std::memcpy(lowerPhrase + size, lower.data() + part.Start, part.Length);
                    size += part.Length;
                }
                held = AtomOf({keptPhrase, size}, {lowerPhrase, size});
                if (held) {
                    heldPower = pending;
                    // Moves to the phrase's last word; the ++t below then passes it.
                    t = words[n - 1];
                }
            }
            if (!held) {
                // A power written straight after the atom: "m2", "ft3".
                std::size_t letters = word.size();
                while (letters > 0 && IsAsciiDigit(word[letters - 1]))
                    --letters;
                // Exactly one digit after at least one letter: "m2" splits into "m" and 2, while
                // "2" and "m10" are refused. The whole word was tried above, so an atom spelt with
                // a digit is found before it is split.
                if (letters == 0 || word.size() - letters != 1) return false;
                held = AtomOf(kept.substr(token.Start, letters), word.substr(0, letters));
                if (!held) return false;
                // A prefix and a digit multiply: "sq m2" gives 2 * 2 = 4.
                heldPower = pending * (word.back() - '0');
            }
            pending = 1;
            needAtom = false;
        }
        if (!read) return false;
        ++t;
    }
    // Refuses a name that ends in an operator or in a bare "square", and one that leaves nothing
    // over the line. The flush adds the last atom, so it must come before the OverCount test.
    return !needAtom && flush() && pending == 1 && key.OverCount > 0;
}

// nullptr both for a name that does not read and for one whose reading belongs to no unit; Explain
// tells these apart.
const std::vector<TUnitRef>* TOtherNames::Find(std::string_view kept,
                                               std::string_view lower) const {
    TReadingKey key;
    if (!Read(kept, lower, key)) return nullptr;
    char buffer[2 * kFactors * 3 + 1];
    return readings_.Find(key.Bytes(buffer));
}

// Empty when the name does not read or when it does name a unit, so text comes back only for a
// readable name that no unit matches.
std::string TOtherNames::Explain(std::string_view kept, std::string_view lower) const {
    TReadingKey key;
    if (!Read(kept, lower, key)) return {};
    char buffer[2 * kFactors * 3 + 1];
    if (readings_.Find(key.Bytes(buffer))) return {};
    // Looks at the atom in the key, not at the word typed: a spelling whose Means leads to a
    // single atom gets that atom's meaning. Compound readings, and atoms without a meaning, fall
    // to the general message.
    if (key.OverCount == 1 && key.UnderCount == 0 && key.Over[0].Power == 1) {
        const TAtom& atom = atoms_[key.Over[0].Atom];
        if (!atom.Meaning.empty()) {
            std::string message = Quoted(kept) + " is " + atom.Meaning;
            if (!atom.Closest.empty())
                message += "; the closest unit it has is " + Quoted(atom.Closest);
            return message;
        }
    }
    return Quoted(kept) + " is not a unit Zorvik has";
}

std::vector<std::string> TOtherNames::NamesOf(TUnitRef unit) const {
    const auto found = names_.find(std::uint32_t{unit.Unit} << 16 | unit.Class);
    // A unit without a definition has no entry and gives an empty list; find, unlike [], adds
    // none.
    return found == names_.end() ? std::vector<std::string>{} : found->second;
}

} // namespace zorvik::query
