// QuantityForms: mixed units, fractions of an inch, and where an
// expression's own text ends and the unit it is asked in begins.
#include "quantity/QuantityForms.h"

#include "base/Blanks.h"
#include "base/Errors.h"
#include "base/ShownText.h"
#include "numbers/NumberForms.h"
#include "quantity/Conversion.h"
#include "quantity/UnitData.h"
#include "quantity/UnitReader.h"

#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

namespace zorvik::quantity {

namespace {

struct TPart {
    std::string Name;
    Extended Value = 1; // in SI units
    bool Inch = false;  // the inch, which --fraction writes on its grid
};

// One unit read for a form's part: its primary reading.
bool ReadPart(std::string_view name, const TDimension*& dimension, TPart& part,
              TDimension& own) {
    TReadings readings;
    TReadFault fault;
    if (!ReadUnit(UnitData(), name, readings, fault)) return false;
    const TReading* chosen = nullptr;
    for (std::size_t k = 0; k < readings.Count; ++k)
        if (!chosen || readings.Items[k].Secondary < chosen->Secondary) chosen = &readings.Items[k];
    part.Name = std::string(name);
    part.Value = chosen->Value;
    part.Inch = chosen->Unit != kNoUnit && std::string_view(UnitData().Units[chosen->Unit].Name) == "in";
    own = chosen->Dimension;
    if (dimension && !(*dimension == own)) return false;
    dimension = &own;
    return true;
}

// The parts of a form: "ft+in", "h+min+s", "° ′ ″" (or "°′″"); the last
// may end in "/N", a grid of Nths.
bool ReadForm(std::string_view form, std::vector<TPart>& parts, TDimension& dimension,
              int& grid) {
    parts.clear();
    grid = 0;
    form = TrimBlanks(form);
    if (const std::size_t slash = form.rfind('/'); slash != std::string_view::npos) {
        const std::string_view digits = form.substr(slash + 1);
        int n = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9' || n > 1000) return false;
            n = n * 10 + (c - '0');
        }
        if (digits.empty() || n < 2 || n > 128) return false;
        grid = n;
        form = form.substr(0, slash);
    }
    std::vector<std::string_view> names;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= form.size(); ++i) {
        if (i < form.size() && form[i] != '+' && !IsBlank(form[i])) continue;
        if (i > start) names.push_back(form.substr(start, i - start));
        start = i + 1;
    }
    // "°′″" written together: the marks of arc apart.
    if (names.size() == 1 && names[0] == "\u00B0\u2032\u2033")
        names = {"\u00B0", "\u2032", "\u2033"};
    if (names.empty() || names.size() > 4) return false;
    const TDimension* common = nullptr;
    std::array<TDimension, 4> owns;
    for (std::size_t k = 0; k < names.size(); ++k) {
        TPart part;
        if (!ReadPart(names[k], common, part, owns[k])) return false;
        if (!parts.empty() && !(part.Value < parts.back().Value)) return false; // largest first
        parts.push_back(part);
    }
    dimension = *common;
    return names.size() > 1 || grid > 0;
}

std::string Number(Extended value, const TAnswerStyle& style) {
    return FormatNumber(value, style.Form, style.DecimalMark);
}

// The whole number at or below `value` (which is below 2^62).
std::int64_t Floor(Extended value) {
    std::int64_t n = RoundToInt64(value);
    if (Extended(n) > value) --n;
    return n;
}

// A part's name after its number: marks of arc close up ("57°"), units
// stand apart ("5 ft").
std::string Named(const std::string& number, const std::string& name) {
    const bool mark = name == "\u00B0" || name == "\u2032" || name == "\u2033" || name == "'" ||
                      name == "\"";
    return number + (mark ? "" : " ") + name;
}

} // namespace

bool IsExpressionText(std::string_view text) {
    for (const std::string_view mark : {" + ", " - ", " \u00F7 ", " \u2212 ", "+", ")^"})
        if (text.find(mark) != std::string_view::npos) return true;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // " * " and " / " stand in the window's own unit names ("foot * pound
    // force", "meter / second ^ 2", "Btu / (foot ^ 2 * hour)"): between quantities a number
    // follows them ("5 kg * 9.81 m/s2", "10 m / 2 s").
    for (const std::string_view op : {" * ", " / ", " \u00D7 ", " \u00B7 "})
        for (std::size_t at = text.find(op); at != std::string_view::npos; at = text.find(op, at + 1)) {
            const std::size_t next = at + op.size();
            if (next < text.size() && (digit(text[next]) || text[next] == '-'))
                return true;
        }
    for (std::size_t at = 1; at < text.size(); ++at) {
        if (text[at] == '/' && at + 1 < text.size() && digit(text[at + 1])) return true;
        if (digit(text[at - 1])) {
            for (const std::string_view prime : {"'", "\"", "\u2032", "\u2033"})
                if (text.substr(at, prime.size()) == prime) return true;
        }
    }
    // "to ° ′ ″", "to h+min+s": a form of several units after "to".
    if (const std::size_t to = text.rfind(" to "); to != std::string_view::npos) {
        std::vector<TPart> parts;
        TDimension dimension;
        int grid = 0;
        if (ReadForm(text.substr(to + 4), parts, dimension, grid)) return true;
    }
    // A number that starts a word after the first unit: "5 ft 10 in".
    std::size_t word = 0;
    bool unitSeen = false;
    std::string_view previous;
    int depth = 0;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at < text.size() && !IsBlank(text[at])) continue;
        if (at > word) {
            const std::string_view w = text.substr(word, at - word);
            const bool number = digit(w[0]) || (w.size() > 1 && (w[0] == '-' || w[0] == '.') && digit(w[1]));
            // "1/s" is a unit.
            const bool unitOfOne = w.size() > 2 && w[0] == '1' && w[1] == '/' && !digit(w[2]);
            // "second ^ 2": a power's number; "(39.2 F)": a qualifier's.
            if (number && !unitOfOne && unitSeen && previous != "^" && depth == 0) return true;
            for (const char c : w)
                depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            if (!number) unitSeen = true;
            previous = w;
        }
        word = at + 1;
    }
    return false;
}

namespace {

// The last part on a grid of Nths ("10 7/8"), carrying into the part
// before when it rounds up to a whole one of it; false when too large.
bool WriteOnGrid(Extended value, int grid, Extended ratio, bool carries,
                 std::vector<std::int64_t>& wholes, std::string& text, bool& approximate) {
    const Extended scaled = CheckedMultiply(value, grid);
    if (!(scaled < Extended(std::int64_t{1} << 62))) return false;
    std::int64_t steps = RoundToInt64(scaled);
    const Extended off = Extended(steps) - scaled;
    approximate = (off < 0 ? -off : off) > CheckedDivide(Extended(1), Extended(std::int64_t{1} << 40));
    if (carries && !(Extended(steps) < CheckedMultiply(ratio, grid))) {
        ++wholes.back();
        steps = 0;
    }
    const std::int64_t whole = steps / grid, numerator = steps % grid;
    const std::int64_t common = std::gcd(numerator, std::int64_t{grid});
    text = numerator == 0 ? std::to_string(whole)
                          : (whole ? std::to_string(whole) + " " : "") +
                                std::to_string(numerator / common) + "/" + std::to_string(grid / common);
    return true;
}

// The whole numbers of every part but the last, largest first, and what is
// left of `value` for the last; false when a part's count is too large.
bool SplitIntoParts(Extended value, const std::vector<TPart>& parts,
                    std::vector<std::int64_t>& wholes, Extended& rest) {
    rest = value;
    for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
        const Extended count = CheckedDivide(rest, parts[k].Value);
        if (!(count < Extended(std::int64_t{1} << 62))) return false;
        const std::int64_t n = Floor(count);
        wholes.push_back(n);
        rest = rest - CheckedMultiply(Extended(n), parts[k].Value);
        if (rest < 0) rest = 0;
    }
    return true;
}

} // namespace

bool WriteInForm(const TQuantity& quantity, std::string_view form, const TAnswerStyle& style,
                 std::string& answer, std::string& why) {
    std::vector<TPart> parts;
    TDimension dimension;
    int grid = 0;
    if (!ReadForm(form, parts, dimension, grid)) return false;
    if (grid == 0 && style.Fraction > 0 && parts.back().Inch) grid = style.Fraction;
    if (!(dimension == quantity.Dimension)) {
        why = "the answer is " + DimensionPhrase(quantity.Dimension) + " and " + Quoted(form) +
              " " + DimensionPhrase(dimension) + ": they do not convert";
        return false;
    }
    const bool negative = quantity.Value < 0;
    std::vector<std::int64_t> wholes;
    Extended rest;
    const std::string tooLarge = "the answer is too large to write in " + Quoted(form);
    if (!SplitIntoParts(negative ? -quantity.Value : quantity.Value, parts, wholes, rest)) {
        why = tooLarge;
        return false;
    }
    const TPart& last = parts.back();
    const Extended lastValue = CheckedDivide(rest, last.Value);
    // The last part's text; where it reaches a whole one of the part before
    // (11.9999... in written as 12) it carries.
    std::string lastText;
    bool approximate = false;
    const bool carries = parts.size() > 1;
    const Extended ratio = carries ? CheckedDivide(parts[parts.size() - 2].Value, last.Value) : Extended(0);
    if (grid > 0) {
        if (!WriteOnGrid(lastValue, grid, ratio, carries, wholes, lastText, approximate)) {
            why = tooLarge;
            return false;
        }
    } else {
        lastText = Number(lastValue, style);
        if (carries && lastText == Number(ratio, style)) {
            ++wholes.back();
            lastText = Number(0, style);
        }
    }
    // A carry may fill a part in turn (59 min 60 s -> 1 h 0 min 0 s).
    for (std::size_t k = wholes.size(); k-- > 1;) {
        if (Extended(wholes[k]) == CheckedDivide(parts[k - 1].Value, parts[k].Value)) {
            wholes[k] = 0;
            ++wholes[k - 1];
        }
    }
    answer = std::string(approximate ? "\u2248 " : "") + (negative ? "-" : "");
    bool started = false;
    for (std::size_t k = 0; k < wholes.size(); ++k) {
        if (wholes[k] == 0 && !started) continue; // no leading "0 ft"
        answer += Named(std::to_string(wholes[k]), parts[k].Name) + " ";
        started = true;
    }
    answer += Named(lastText, last.Name);
    return true;
}

namespace {

// An answer one split of the text gives, and the target it was asked in.
struct TFound {
    std::string Answer;
    std::string_view Target;
};

// `left` evaluated and written in `target` (a form, or a unit), into
// `found`; the first reason a split fails kept in `firstWhy`.
void TryTarget(std::string_view left, std::string_view target, const TAnswerStyle& style,
               std::vector<TFound>& found, std::string& firstWhy) {
    TQuantity quantity;
    std::string reason;
    int units = 0;
    if (!EvaluateQuantity(left, style.DecimalMark, quantity, reason, &units) || units == 0) {
        if (firstWhy.empty() && !reason.empty()) firstWhy = reason;
        return;
    }
    std::string written;
    if (WriteInForm(quantity, target, style, written, reason)) {
        found.push_back({written, target});
        return;
    }
    TReadings readings;
    TReadFault fault;
    if (!reason.empty() || !ReadUnit(UnitData(), target, readings, fault)) {
        if (firstWhy.empty() && !reason.empty()) firstWhy = reason;
        return;
    }
    for (std::size_t k = 0; k < readings.Count; ++k) {
        const TReading& r = readings.Items[k];
        if (!(r.Dimension == quantity.Dimension)) continue;
        try {
            const Extended value = CheckedDivide(quantity.Value, r.Value);
            std::string inches;
            // A length asked for in inches, on a grid of --fraction.
            if (style.Fraction > 0 && r.Unit != kNoUnit &&
                std::string_view(UnitData().Units[r.Unit].Name) == "in") {
                WriteInForm(quantity, std::string(target) + "/" + std::to_string(style.Fraction),
                            style, inches, reason);
                found.push_back({inches, target});
            } else {
                found.push_back({Number(value, style), target});
            }
        } catch (const Exception& e) {
            firstWhy = e.Message();
        }
        return;
    }
    if (firstWhy.empty())
        firstWhy = "the answer is " + DimensionPhrase(quantity.Dimension) + " and " + Quoted(target) +
                   " " + DimensionPhrase(readings.Items[0].Dimension) + ": they do not convert";
}

} // namespace

bool AnswerExpression(std::string_view text, const TAnswerStyle& style, std::string& answer,
                      std::string& why) {
    text = TrimBlanks(text);
    std::vector<TFound> found;
    std::string firstWhy;
    const auto attempt = [&](std::string_view left, std::string_view target) {
        TryTarget(left, target, style, found, firstWhy);
    };
    // "... to UNIT" names the unit; else every split at a blank, from the
    // right, where what follows reads as a unit or a form.
    if (const std::size_t to = text.rfind(" to "); to != std::string_view::npos) {
        attempt(text.substr(0, to), TrimBlanks(text.substr(to + 4)));
    } else {
        for (std::size_t at = text.size(); at-- > 1;)
            if (IsBlank(text[at]) && !IsBlank(text[at - 1])) attempt(text.substr(0, at), TrimBlanks(text.substr(at + 1)));
    }
    // Splits that give the same text are one answer.
    std::vector<TFound> distinct;
    for (const TFound& f : found) {
        bool seen = false;
        for (const TFound& d : distinct)
            seen = seen || d.Answer == f.Answer;
        if (!seen) distinct.push_back(f);
    }
    if (distinct.size() == 1) {
        answer = distinct[0].Answer;
        return true;
    }
    if (distinct.size() > 1) {
        why = Quoted(text) + " reads more than one way:";
        for (const TFound& f : distinct)
            why += " " + f.Answer + " (in " + Quoted(f.Target) + ");";
        why.pop_back();
        return false;
    }
    // No unit asked for: the answer in SI units, named.
    TQuantity quantity;
    int units = 0;
    std::string reason;
    if (text.find(" to ") == std::string_view::npos &&
        EvaluateQuantity(text, style.DecimalMark, quantity, reason, &units) && units > 0) {
        const std::string unit = UsualUnit(quantity.Dimension);
        answer = Number(quantity.Value, style) + (unit.empty() ? "" : " " + unit);
        return true;
    }
    why = !firstWhy.empty() ? firstWhy : !reason.empty() ? reason : Quoted(text) + " is no quantity";
    return false;
}

} // namespace zorvik::quantity
