// UnitNames: the name index over the loaded catalogue, closest names, and the
// split of a "FROM TO" text.
#include "UnitNames.h"

#include "ConvTbl1.h"
#include "ConvTbl3.h"

#include <algorithm>
#include <numeric>

namespace zorvik::cli {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Writes a blank only once a later letter needs it, which drops blanks at both ends and shrinks a
// run inside to one space: "  Light \t Year " becomes "light year". Only A to Z change, so the
// bytes of UTF-8 letters pass through as they are. `out` is cleared first, so `name` must not
// point into it.
void FoldInto(std::string_view name, std::string& out) {
    out.clear();
    bool blank = false;
    for (const char c : name) {
        if (IsBlank(c)) {
            blank = !out.empty();
            continue;
        }
        if (blank) out.push_back(' ');
        blank = false;
        out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
}

// UTF-8 to code points, so that a Hangul syllable counts as one character in
// the edit distance; a stray byte counts as itself.
std::u32string CodePoints(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        char32_t point = lead;
        // A sequence cut short by the end of the text is not decoded: its lead byte goes out alone
        // and the loop moves on by one, so nothing past the end is read.
        if (length > 1 && i + length <= text.size()) {
            // The mask strips the length bits from the lead byte: 0x1F for two bytes, 0x0F for
            // three, 0x07 for four. EA B0 80 starts as 0xA, then takes in 0x30 and 0x00, six bits
            // each, and ends as U+AC00.
            point = lead & (0x3Fu >> (length - 1));
            for (std::size_t k = 1; k < length; ++k)
                point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
            i += length;
        } else {
            ++i;
        }
        out.push_back(point);
    }
    return out;
}

// Levenshtein distance kept in a single row: after round i, row[j] is the number of edits between
// the first i letters of `a` and the first j of `b`. The row starts as 0, 1, 2 and so on, the cost
// of building `b` from nothing.
std::size_t EditDistance(const std::u32string& a, const std::u32string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // row[j] still holds the previous round's value here. It has to be saved before it is
            // overwritten, since the next column needs it as its diagonal.
            const std::size_t above = row[j];
            row[j] =
                std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Whether `typed` (two to four letters) reads as an abbreviation of `name`:
// the same first letter, then the rest of its letters in order. Longer texts
// are words, not abbreviations, and would match far too much this way.
bool IsAbbreviation(const std::u32string& typed, const std::u32string& name) {
    if (typed.size() < 2 || typed.size() > 4 || name.empty() || typed[0] != name[0]) return false;
    std::size_t at = 1;
    // Taking the earliest match for each typed letter is enough: if any in-order match exists,
    // this one does too. For "kg" and "kilogram", k matches at 0 and g at 4.
    for (std::size_t i = 1; i < name.size() && at < typed.size(); ++i)
        if (name[i] == typed[at]) ++at;
    return at == typed.size();
}

// The Convert menu's caption for a tag, "&&" shown as "&"; empty for none.
std::string MenuCaption(const std::string& tag) {
    for (const auto& command : ConvTbl1::ClassCommands) {
        if (tag != command.Tag) continue;
        std::string caption = command.MenuCaption;
        // The search resumes after the "&" that stays, so that one is not paired again: "&&&&"
        // becomes "&&", not "&".
        for (std::size_t at = caption.find("&&"); at != std::string::npos;
             at = caption.find("&&", at + 1))
            caption.erase(at, 1);
        return caption;
    }
    return {};
}

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    quoted += text;
    quoted += '\'';
    return quoted;
}

} // namespace

std::string FoldName(std::string_view name) {
    std::string out;
    FoldInto(name, out);
    return out;
}

// Copies the names out of the catalogue's tables once, so the tables must be filled before an
// object is built. Classes count from 1 and end at the first one without units, which leaves 0
// free for FindClass to mean "none".
TUnitNames::TUnitNames() {
    using namespace ConvTbl3;
    std::vector<std::uint16_t> catalogueOrder;
    for (std::uint16_t c = 1; c <= UnitClasses.High && UnitClasses[c].Count > 0; ++c) {
        // The class commands select a class by its tag, which finds the first
        // class of that tag: a later run of the same tag is out of reach.
        bool reachable = true;
        for (std::uint16_t earlier = 1; earlier < c; ++earlier)
            reachable = reachable && UnitClasses[earlier].Tag != UnitClasses[c].Tag;
        if (!reachable) continue;
        catalogueOrder.push_back(c);
        for (std::uint16_t k = 0; k < UnitClasses[c].Count; ++k) {
            const auto unit = static_cast<std::uint16_t>(UnitClasses[c].First + k);
            std::string folded = FoldName(UnitSources[unit].Name);
            // A list per name, because units of different classes may share one; Resolve picks by
            // class. This copy of `folded` must come before the next line moves the string away.
            units_[folded].push_back({unit, c});
            names_.emplace_back(std::move(folded), unit);
        }
    }
    // Classes with a menu command come first, in the menu's order; the loop after this one appends
    // the rest in catalogue order. Listings and FindClass follow this order.
    for (const auto& command : ConvTbl1::ClassCommands)
        for (const std::uint16_t c : catalogueOrder)
            if (UnitClasses[c].Tag == command.Tag) classes_.push_back(c);
    for (const std::uint16_t c : catalogueOrder)
        if (std::find(classes_.begin(), classes_.end(), c) == classes_.end()) classes_.push_back(c);
}

// Folds into the shared scratch_ buffer, so although it is const, two threads must not call it on
// one object at once. The pointer returned leads into units_, not the buffer, and outlasts the
// next call.
const std::vector<TUnitRef>* TUnitNames::Find(std::string_view name) const {
    FoldInto(name, scratch_);
    const auto it = units_.find(std::string_view(scratch_));
    return it == units_.end() ? nullptr : &it->second;
}

std::vector<std::string> TUnitNames::Closest(std::string_view name, std::size_t count) const {
    const std::string folded = FoldName(name);
    const std::u32string typed = CodePoints(folded);
    // Beyond this many edits a name is no longer a likely typo of what was
    // typed, and offering it only adds noise.
    const std::size_t editLimit = std::max<std::size_t>(1, typed.size() / 3);
    struct TScore {
        std::size_t Score, Length;
        std::uint16_t Unit;
    };
    std::vector<TScore> scores;
    for (const auto& [candidate, unit] : names_) {
        const std::u32string letters = CodePoints(candidate);
        // Lower is better. "meters" has six letters and so a limit of 2, and "meter" scores 1.
        // "kg" has a limit of 1 and is six edits from "kilogram", which gets in as an abbreviation
        // with score 2, behind every name within the limit.
        std::size_t score;
        if (!typed.empty() && letters.compare(0, typed.size(), typed) == 0)
            score = 0; // "mile" offers "mile (U.S. statute)"
        else if (const std::size_t edits = EditDistance(typed, letters); edits <= editLimit)
            score = edits; // "meters" offers "meter"
        else if (IsAbbreviation(typed, letters))
            score = editLimit + 1; // "kg" offers "kilogram"
        else
            continue;
        scores.push_back({score, letters.size(), unit});
    }
    // Among equal scores the shorter name wins; the stable sort leaves further ties in catalogue
    // order.
    std::stable_sort(scores.begin(), scores.end(), [](const TScore& a, const TScore& b) {
        return a.Score != b.Score ? a.Score < b.Score : a.Length < b.Length;
    });
    std::vector<std::string> out;
    for (std::size_t i = 0; i < scores.size() && out.size() < count; ++i)
        out.push_back(ConvTbl3::UnitSources[scores[i].Unit].Name);
    return out;
}

TUnitPair TUnitNames::Resolve(std::string_view from, std::string_view to) const {
    const std::vector<TUnitRef>* sources = Find(from);
    const std::vector<TUnitRef>* destinations = sources ? Find(to) : nullptr;
    // With `from` unknown both pointers are null, but its turn comes first, so the message names
    // `from`. Past this loop both lists exist and may be dereferenced.
    for (const auto& [found, name] : {std::pair{sources, from}, std::pair{destinations, to}}) {
        if (found) continue;
        std::string message = "unknown unit " + Quoted(name);
        const char* separator = "; closest names: ";
        for (const std::string& close : Closest(name, 5)) {
            message += separator + Quoted(close);
            separator = ", ";
        }
        throw EUsageError(message + " (--list CLASS shows a class's units)");
    }
    // Every pairing of the two names within one class. Exactly one is the answer; none means
    // different classes, and several mean that the names alone cannot decide.
    std::vector<TUnitPair> shared;
    for (const TUnitRef& source : *sources)
        for (const TUnitRef& destination : *destinations)
            if (source.Class == destination.Class) shared.push_back({source, destination});
    if (shared.size() == 1) return shared.front();
    const auto classesOf = [this](const std::vector<TUnitRef>& refs) {
        std::string names;
        for (const TUnitRef& ref : refs)
            names += (names.empty() ? "" : " and ") + ClassName(ref.Class);
        return names;
    };
    if (shared.empty())
        throw EUsageError(Quoted(from) + " is a unit of " + classesOf(*sources) + ", " +
                          Quoted(to) + " of " + classesOf(*destinations) +
                          ": units of different classes cannot be converted");
    std::vector<TUnitRef> both;
    for (const TUnitPair& pair : shared)
        both.push_back(pair.From);
    throw EUsageError(Quoted(from) + " and " + Quoted(to) + " are units of both " +
                      classesOf(both) + ": cannot tell which is meant");
}

std::string TUnitNames::ClassName(std::uint16_t classIndex) const {
    const std::string& tag = ConvTbl3::UnitClasses[classIndex].Tag;
    std::string caption = MenuCaption(tag);
    return caption.empty() ? tag : caption;
}

// Matches the caption or the tag, both folded, and returns 0 when neither fits; callers must test
// for that before using it as an index.
std::uint16_t TUnitNames::FindClass(std::string_view name) const {
    const std::string folded = FoldName(name);
    for (const std::uint16_t c : classes_)
        if (folded == FoldName(ClassName(c)) || folded == FoldName(ConvTbl3::UnitClasses[c].Tag))
            return c;
    return 0;
}

std::pair<std::string, std::string> SplitUnitPair(const TUnitNames& names, std::string_view text) {
    const std::string folded = FoldName(text);
    std::vector<std::pair<std::string, std::string>> found;
    // Tries each blank as the cut and keeps those with a known unit on both sides. "light year
    // meter" is tried as "light" with "year meter", then as "light year" with "meter". Folding has
    // left single blanks and none at the ends, so neither side is empty. The names returned are
    // the folded ones.
    for (std::size_t at = folded.find(' '); at != std::string::npos;
         at = folded.find(' ', at + 1)) {
        std::string from = folded.substr(0, at), to = folded.substr(at + 1);
        if (names.Find(from) && names.Find(to)) found.emplace_back(std::move(from), std::move(to));
    }
    if (found.size() == 1) return found.front();
    // Two words that are not both units: let the caller report the unknown
    // one with its closest names.
    if (found.empty() && std::count(folded.begin(), folded.end(), ' ') == 1) {
        const std::size_t at = folded.find(' ');
        return {folded.substr(0, at), folded.substr(at + 1)};
    }
    if (found.empty())
        throw EUsageError("no two unit names in " + Quoted(text) +
                          " (--list CLASS shows a class's units)");
    std::string message = Quoted(text) + " splits into units in more than one way:";
    const char* separator = " ";
    for (const auto& [from, to] : found) {
        message += separator + Quoted(from) + " to " + Quoted(to);
        separator = ", ";
    }
    throw EUsageError(message + "; separate the fields with tabs");
}

} // namespace zorvik::cli
