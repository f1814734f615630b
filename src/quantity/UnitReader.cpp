// UnitReader: the unit grammar, from words to readings.
#include "quantity/UnitReader.h"

#include "base/Errors.h"
#include "numbers/NumberForms.h"
#include "quantity/UnitLookup.h"
#include "quantity/UnitTokens.h"

#include <algorithm>
#include <bit>

namespace zorvik::quantity {

namespace {

// The readings of one name's units.
bool TakeCandidates(const TUnitTable& table, const TCandidates& found, TReadings& out,
                    TReadFault& fault) {
    // A fault leaves the readings taken so far in `out`, so callers must go by the return value
    // and not by Count.
    out.Count = 0;
    for (std::size_t k = 0; k < found.Count; ++k) {
        // Checked before the slot is taken, so a fifth candidate is a fault and not a write past
        // the four Items.
        if (out.Count == TReadings::kMost) {
            fault = {EReadFault::TooManyReadings, {}, {}};
            return false;
        }
        const TCandidate& candidate = found.Items[k];
        const TUnitRow& unit = table.Units[candidate.Unit];
        TReading& reading = out.Items[out.Count++];
        reading = TReading{};
        reading.Value = unit.Value;
        // Prefix is an index into the table's prefixes, negative for none. With one, the size is
        // the factor times the unit's: "km" is 1000 * 1.
        if (candidate.Prefix >= 0)
            reading.Value = CheckedMultiply(
                table.Prefixes[static_cast<std::size_t>(candidate.Prefix)].Factor, unit.Value);
        reading.Zero = unit.Zero;
        reading.Dimension = unit.Dimension;
        reading.Scale = unit.Scale;
        reading.Unit = candidate.Unit;
        // The prefix adds a share of its own under kNoUnit, so "km" and "m" differ in Parts.
        // Shares are summed, which makes their order irrelevant: "kN m" and "m kN" come out equal.
        reading.Parts = unit.Parts + (candidate.Prefix >= 0 ? PartsOf(kNoUnit, candidate.Prefix) : 0);
        reading.Secondary = (candidate.Flags & kNameSecondary) ? 1 : 0;
        // A spelling with several meanings, or one taken because the other
        // unit needed it: the answer names what was taken.
        if (candidate.Flags & (kNameNoted | kNameSecondary)) reading.Noted[0] = candidate.Unit;
    }
    return true;
}

// Readings combined as they are multiplied together.
class TParser {
public:
    TParser(const TUnitTable& table, const TTokens& tokens, TReadFault& fault)
        : table_(table), tokens_(tokens), fault_(fault) {}

    // Quotients group from the left: "a/b/c" divides by b, then by c. Each denominator is a whole
    // Product, so in "J/kg·K" both kg and K are read into `under` before the one division.
    bool Expression(TReadings& out) {
        if (!Product(out)) return false;
        while (Peek(EToken::Divide) || PeekWord("per")) {
            const TToken& slash = tokens_.Items[at_++];
            TReadings under;
            // A slash with nothing after it is reported here under its own text; Primary would
            // have no word to name at the end of the text.
            if (AtEnd() || Peek(EToken::Close)) return Fail(EReadFault::Syntax, slash.Text);
            if (!Product(under)) return false;
            if (!Combine(out, under, -1)) return false;
        }
        return true;
    }

    bool AtEnd() const { return at_ == tokens_.Count; }
    bool Peek(EToken kind) const { return !AtEnd() && tokens_.Items[at_].Kind == kind; }
    std::size_t Position() const { return at_; }
    // The first fault stands: the innermost method knows the word best, and callers further out
    // that fail afterwards do not overwrite it. Returns false so that a caller can return the call
    // itself.
    bool Fail(EReadFault fault, std::string_view word) {
        if (fault_.Fault == EReadFault::None) fault_ = {fault, word, {}};
        return false;
    }

private:
    bool PeekWord(std::string_view word) const {
        return Peek(EToken::Word) && EqualFolded(tokens_.Items[at_].Text, word);
    }

    bool Product(TReadings& out) {
        if (!Powered(out)) return false;
        for (;;) {
            // The sign is optional: a word, number or "(" directly after a factor multiplies too,
            // so "lbf ft" and "lbf*ft" read alike. "per" is also a Word token and has to be ruled
            // out, or it would be looked up as a unit instead of ending the product for
            // Expression.
            if (Peek(EToken::Times)) {
                ++at_;
                if (AtEnd()) return Fail(EReadFault::Syntax, tokens_.Items[at_ - 1].Text);
            } else if (!(Peek(EToken::Word) || Peek(EToken::Number) || Peek(EToken::Open)) ||
                       PeekWord("per")) {
                return true;
            }
            TReadings next;
            if (!Powered(next) || !Combine(out, next, 1)) return false;
        }
    }

    // [square | sq | cubic | cu] primary [^N] [squared | cubed]
    bool Powered(TReadings& out) {
        // The powers around one primary multiply: "square m^2" gives 2 * 2 = 4. Name may multiply
        // in one more, from digits written on the word itself.
        int power = 1;
        if (PeekWord("square") || PeekWord("sq")) {
            power = 2;
            ++at_;
        } else if (PeekWord("cubic") || PeekWord("cu")) {
            power = 3;
            ++at_;
        }
        if (!Primary(out, power)) return false;
        // One "^N" is taken. In "m^2^3" the second power stays unread, no rule above accepts it,
        // and ReadUnit reports it as left over.
        if (Peek(EToken::Power)) power *= tokens_.Items[at_++].Power;
        if (PeekWord("squared")) {
            power *= 2;
            ++at_;
        } else if (PeekWord("cubed")) {
            power *= 3;
            ++at_;
        }
        // Raise clears Unit, Scale and Zero, so it is skipped for power 1: a lone "°F" has to keep
        // its zero point.
        return power == 1 || Raise(out, power);
    }

    bool Primary(TReadings& out, int& power) {
        if (AtEnd()) return Fail(EReadFault::Syntax, {});
        const TToken& token = tokens_.Items[at_];
        if (token.Kind == EToken::Open) {
            ++at_;
            // The recursion through Expression uses up one "(" token a level, so kMostWords bounds
            // its depth.
            if (!Expression(out)) return false;
            // The fault names the opening parenthesis, the one that found no partner.
            if (!Peek(EToken::Close)) return Fail(EReadFault::Syntax, token.Text);
            ++at_;
            return true;
        }
        if (token.Kind == EToken::Number) {
            ++at_;
            // A number is one reading with no dimension, no unit and Parts 0, so as a factor it
            // changes the value alone.
            out.Count = 1;
            out.Items[0] = TReading{};
            out.Items[0].Value = ParseFloat(token.Text, '.');
            return true;
        }
        if (token.Kind != EToken::Word) return Fail(EReadFault::Syntax, token.Text);
        return Name(out, power);
    }

    // The longest run of words from here that is one name ("light year"),
    // the last one with a power of its own ("ft2", "m²").
    bool Name(TReadings& out, int& power) {
        // Counts the words that could belong to one name, five at most. at_ stays where it is
        // until a lookup succeeds, so the shorter runs below start from the same word.
        std::size_t words = 0;
        while (at_ + words < tokens_.Count && words < 5 &&
               tokens_.Items[at_ + words].Kind == EToken::Word)
            ++words;
        TCandidates found;
        // Most words start no name of several words: then only the word
        // alone is looked up, not every run of words after it.
        const bool runs = words > 1 || (at_ + 1 < tokens_.Count &&
                                        tokens_.Items[at_ + 1].Kind == EToken::Open);
        if (runs && !StartsLongerName(table_, tokens_.Items[at_].Text)) words = 1;
        // Of the runs, only as many words as some name starts with: no
        // name starts with "miles per hour to".
        for (std::size_t count = 2; count <= words; ++count) {
            // Token texts are views into one string, so a run is the stretch from the first word's
            // start to the last word's end, with the blanks or hyphens between them as written.
            // Tokens from separate strings would break this arithmetic.
            const char* const begin = tokens_.Items[at_].Text.data();
            const std::string_view& last = tokens_.Items[at_ + count - 1].Text;
            if (!StartsName(table_, std::string_view(begin, static_cast<std::size_t>(
                                                          last.data() + last.size() - begin)))) {
                words = count - 1;
                break;
            }
        }
        // A name with a qualifier in parentheses: "gallon (U.S. liquid)",
        // "Btu (thermochemical)", as the catalogue lists units.
        for (std::size_t count = words; count > 0 && runs && words > 0; --count) {
            // `count` words must be followed by "(", then words alone, then ")". Anything else in
            // the parentheses, as in "W/(m²·K)", is left to the grammar.
            const std::size_t open = at_ + count;
            if (open >= tokens_.Count || tokens_.Items[open].Kind != EToken::Open) continue;
            std::size_t close = open + 1;
            while (close < tokens_.Count && tokens_.Items[close].Kind == EToken::Word)
                ++close;
            if (close >= tokens_.Count || tokens_.Items[close].Kind != EToken::Close) continue;
            const char* const begin = tokens_.Items[at_].Text.data();
            // The 1 added takes in the closing parenthesis, which is one byte.
            const std::string_view joined(
                begin, static_cast<std::size_t>(tokens_.Items[close].Text.data() + 1 - begin));
            int own = 1;
            if (FindName(table_, joined, found, own, fault_) && own == 1) {
                at_ = close + 1;
                return TakeCandidates(table_, found, out, fault_);
            }
            // No match and no fault means that a shorter run may still be a name; a fault set by
            // the lookup ends the search.
            if (fault_.Fault != EReadFault::None) return false;
        }
        // Longest run first, so that a name of two words wins over its first word read as a unit
        // of its own.
        for (std::size_t count = words; count > 0; --count) {
            const char* const begin = tokens_.Items[at_].Text.data();
            const std::string_view& last = tokens_.Items[at_ + count - 1].Text;
            const std::string_view joined(begin, static_cast<std::size_t>(last.data() + last.size() - begin));
            int own = 1;
            if (FindName(table_, joined, found, own, fault_)) {
                at_ += count;
                // `own` is the power written on the name: "ft2" gives 2, and "square ft2" makes 2
                // * 2 = 4. Powered applies the product through Raise.
                power *= own;
                return TakeCandidates(table_, found, out, fault_);
            }
            if (fault_.Fault != EReadFault::None) return false;
        }
        return Fail(EReadFault::UnknownName, tokens_.Items[at_].Text);
    }

    bool Raise(TReadings& readings, int power) {
        for (std::size_t k = 0; k < readings.Count; ++k) {
            TReading& r = readings.Items[k];
            Extended magnitude = 1;
            // Multiplies |power| times and, for a negative power, divides once at the end: m^-2 is
            // 1 / (m * m). Power 0 leaves the magnitude at 1.
            for (int n = 0; n < (power < 0 ? -power : power); ++n)
                magnitude = CheckedMultiply(magnitude, r.Value);
            r.Value = power < 0 ? CheckedDivide(Extended(1), magnitude) : magnitude;
            for (std::int8_t& p : r.Dimension.Powers) {
                const int raised = p * power;
                // The limit of 99 keeps the result within std::int8_t: "(m^50)^2" would need 100
                // and is refused.
                if (raised > 99 || raised < -99) return Fail(EReadFault::Overflow, {});
                p = static_cast<std::int8_t>(raised);
            }
            // Unsigned wrap-around is intended here. Parts of a product are sums, so multiplying
            // by the power makes "m^2" equal to "m m".
            r.Parts *= static_cast<std::uint64_t>(static_cast<std::int64_t>(power));
            // A temperature to a power other than 1 is an interval's.
            r.Unit = kNoUnit;
            r.Scale = EScale::Plain;
            r.Zero = 0;
        }
        return true;
    }

    // out := out * other^sign, every reading with every reading.
    bool Combine(TReadings& out, const TReadings& other, int sign) {
        // Tested before anything is written: two readings by two fill the four Items exactly, and
        // one more factor with two readings would need eight.
        if (out.Count * other.Count > TReadings::kMost)
            return Fail(EReadFault::TooManyReadings, {});
        // Built apart from `out`, whose readings are needed again for every `b`.
        TReadings combined;
        for (std::size_t a = 0; a < out.Count; ++a)
            for (std::size_t b = 0; b < other.Count; ++b) {
                const TReading &x = out.Items[a], &y = other.Items[b];
                TReading& r = combined.Items[combined.Count++];
                // Starting from a fresh reading drops Unit, Scale and Zero, so in a product a
                // degree counts by its size alone, without its zero point.
                r = TReading{};
                r.Value = sign > 0 ? CheckedMultiply(x.Value, y.Value) : CheckedDivide(x.Value, y.Value);
                for (std::size_t i = 0; i < kBaseCount; ++i) {
                    const int p = x.Dimension.Powers[i] + sign * y.Dimension.Powers[i];
                    if (p > 99 || p < -99) return Fail(EReadFault::Overflow, {});
                    r.Dimension.Powers[i] = static_cast<std::int8_t>(p);
                }
                r.Secondary = static_cast<std::uint8_t>(x.Secondary + y.Secondary);
                // Under the line apart from above it: "N·m/m" is not the newton.
                r.Parts = x.Parts + (sign > 0 ? y.Parts : std::rotl(y.Parts * 0x9E3779B97F4A7C15u, 29));
                r.Noted = x.Noted;
                // The first slot is filled first and a unit already there is not repeated; a
                // different one goes into the second.
                for (const std::uint16_t noted : y.Noted)
                    if (noted != kNoUnit && r.Noted[0] != noted)
                        r.Noted[r.Noted[0] == kNoUnit ? 0 : 1] = noted;
            }
        out = combined;
        return true;
    }

    // The parser borrows all three, so they must outlive it.
    const TUnitTable& table_;
    const TTokens& tokens_;
    TReadFault& fault_;
    // The next unread token. All the grammar methods share it and move it forward only, so what
    // one leaves unread the next one sees.
    std::size_t at_ = 0;
};

// "bar g", "kPa(a)", "psig", "bara": a pressure unit alone with a mark saying
// that it counts from the atmosphere, or from vacuum. The mark is read only
// where the rest is one unit of pressure, so "Pa" stays the pascal.
bool ReadMarkedPressure(const TUnitTable& table, std::string_view text, TReadings& out) {
    static constexpr struct {
        std::string_view Mark;
        EScale Scale;
    } kMarks[] = {{"(gauge)", EScale::Gauge},   {"(g)", EScale::Gauge},
                  {" gauge", EScale::Gauge},    {"g", EScale::Gauge},
                  {"(absolute)", EScale::AbsolutePressure}, {"(abs)", EScale::AbsolutePressure},
                  {"(a)", EScale::AbsolutePressure},        {" absolute", EScale::AbsolutePressure},
                  {" abs", EScale::AbsolutePressure},       {"a", EScale::AbsolutePressure}};
    for (const auto& mark : kMarks) {
        // Something must remain before the mark: "g" alone is no marked pressure.
        if (text.size() <= mark.Mark.size() || !EndsFolded(text, mark.Mark)) continue;
        std::string_view rest = text.substr(0, text.size() - mark.Mark.size());
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t'))
            rest.remove_suffix(1);
        TReadings plain;
        TReadFault ignored;
        // `rest` is shorter than `text`, so this recursion ends. Its fault goes to `ignored`,
        // because a failed guess here must not show up in the caller's fault.
        if (!ReadUnit(table, rest, plain, ignored) || plain.Count != 1) continue;
        TReading& reading = plain.Items[0];
        // The order matters: Unit and Kind are compared with their "none" values before they serve
        // as indexes. The Plain test also refuses a second mark, as in "bar g a", where "bar g"
        // already reads as Gauge.
        if (reading.Unit == kNoUnit || reading.Scale != EScale::Plain ||
            table.Units[reading.Unit].Kind == kNoKind ||
            std::string_view(table.Kinds[table.Units[reading.Unit].Kind].Key) != "pressure")
            continue;
        // Value, Unit and Parts stay those of the unmarked unit; the scale alone tells "bar g"
        // from "bar".
        reading.Scale = mark.Scale;
        out = plain;
        return true;
    }
    return false;
}

} // namespace

// Tries the whole text as one name, then as a marked pressure, then through the grammar. `out` may
// hold partial readings after a failure, so use it only when this returns true. fault.Word can
// point into `text`, which must live as long as the fault is read.
bool ReadUnit(const TUnitTable& table, std::string_view text, TReadings& out, TReadFault& fault,
              bool allowNumbers) {
    // Cleared first because Fail keeps an earlier fault, and one left from a previous call would
    // hide the new one.
    fault = {};
    out.Count = 0;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (text.empty()) {
        fault.Fault = EReadFault::Empty;
        return false;
    }
    // Measured after trimming and in bytes, so a "²" in UTF-8 counts as two.
    if (text.size() > kLongestText) {
        fault = {EReadFault::TooLong, text, {}};
        return false;
    }
    try {
        // A whole text that is a name, operators and all: the catalogue's
        // own names ("kilogram force / centimeter ^ 2") read as they stand.
        TCandidates whole;
        int power = 1;
        // A name found with a power of its own, such as "ft2", is not taken here: TakeCandidates
        // would lose the 2. It goes on to the grammar, where Raise applies it.
        if (FindName(table, text, whole, power, fault) && power == 1)
            return TakeCandidates(table, whole, out, fault);
        if (fault.Fault != EReadFault::None) return false;
        // Skipped for definitions, which are read with allowNumbers.
        if (!allowNumbers && ReadMarkedPressure(table, text, out)) return true;
        TTokens tokens;
        if (!Tokenize(text, tokens, fault, allowNumbers)) return false;
        TParser parser(table, tokens, fault);
        bool read = parser.Expression(out);
        // Expression stops at a token it cannot use. In "m)" it reads m and leaves ")", which
        // becomes the word at fault.
        if (read && !parser.AtEnd()) read = parser.Fail(EReadFault::Syntax, tokens.Items[parser.Position()].Text);
        if (!read) return false;
    } catch (const EMathError&) {
        // The checked arithmetic reports by exception from deep inside the parser, where no single
        // word is known, so the whole text is named.
        fault = {EReadFault::Overflow, text, {}};
        return false;
    }
    return true;
}

} // namespace zorvik::quantity
