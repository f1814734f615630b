// UnitPairText: the readings of a "FROM TO" text, and the messages for a
// text that names no pair or several.
#include "query/UnitPairText.h"

#include "base/ShownText.h"

#include <algorithm>

namespace zorvik::query {

namespace {

// Whether `folded` holds `word` (lower case, blanks around it) at `at`, in
// any ASCII case.
bool WordAt(const std::string& folded, std::size_t at, std::string_view word) {
    if (folded.size() < at + word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
        char c = folded[at + k];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[k]) return false;
    }
    return true;
}

// The separator word at `at` (a blank of a folded text): its length with the
// blanks around it, or 0.
std::size_t SeparatorAt(const std::string& folded, std::size_t at, ESeparators separators) {
    if (WordAt(folded, at, " to ")) return 4;
    if (separators == ESeparators::ToOrIn && WordAt(folded, at, " in ")) return 4;
    return 0;
}

bool IsSeparator(std::string_view word, ESeparators separators) {
    const std::string folded = FoldName(word);
    return folded == "to" || (separators == ESeparators::ToOrIn && folded == "in");
}

// The blank-separated words of `text`, up to `most` + 1 of them.
std::vector<std::string_view> Words(std::string_view text, std::size_t most) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (words.size() <= most) {
        at = text.find_first_not_of(" \t", at);
        if (at == std::string_view::npos) break;
        const std::size_t end = std::min(text.find_first_of(" \t", at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

} // namespace

std::vector<TReading> ReadUnitPair(const TUnitNames& names, std::string_view text,
                                   ESeparators separators) {
    std::vector<TReading> readings;
    std::string folded;
    // Two names and a separator between them: a longer text reads no way.
    // Case is kept for the names whose case counts ("Nm", "nm").
    if (!FoldInto(text, folded, 2 * names.LongestName() + 4, false)) return readings;
    const auto read = [&](std::size_t fromEnd, std::size_t toStart) {
        const std::string_view whole = folded;
        const std::vector<TUnitRef>* sources = names.Find(whole.substr(0, fromEnd));
        if (!sources) return;
        const std::vector<TUnitRef>* destinations = names.Find(whole.substr(toStart));
        if (!destinations) return;
        readings.push_back(
            {folded.substr(0, fromEnd), folded.substr(toStart), sources, destinations});
    };
    for (std::size_t at = folded.find(' '); at != std::string::npos;
         at = folded.find(' ', at + 1)) {
        read(at, at + 1);
        if (const std::size_t separator = SeparatorAt(folded, at, separators))
            read(at, at + separator);
    }
    return readings;
}

std::string ExplainUnitPair(const TUnitNames& names, std::string_view text,
                            ESeparators separators) {
    std::string folded;
    if (!FoldInto(text, folded, 2 * names.LongestName() + 4, false)) return {};
    const std::string_view whole = folded;
    // One side a unit the catalogue lacks, the other a unit of any kind.
    const auto explain = [&](std::size_t fromEnd, std::size_t toStart) {
        const std::string_view from = whole.substr(0, fromEnd), to = whole.substr(toStart);
        for (const auto& [lacking, other] : {std::pair{from, to}, std::pair{to, from}}) {
            std::string why = names.Find(lacking) ? std::string() : names.Explain(lacking);
            if (!why.empty() && (names.Find(other) || !names.Explain(other).empty())) return why;
        }
        return std::string();
    };
    for (std::size_t at = folded.find(' '); at != std::string::npos;
         at = folded.find(' ', at + 1)) {
        if (std::string why = explain(at, at + 1); !why.empty()) return why;
        if (const std::size_t separator = SeparatorAt(folded, at, separators))
            if (std::string why = explain(at, at + separator); !why.empty()) return why;
    }
    return {};
}

std::vector<TUnitPair> PairsOf(const std::vector<TReading>& readings) {
    std::vector<TUnitPair> pairs;
    for (const TReading& reading : readings)
        for (const TUnitRef& source : *reading.Sources)
            for (const TUnitRef& destination : *reading.Destinations) {
                if (source.Class != destination.Class) continue;
                const bool known = std::any_of(pairs.begin(), pairs.end(), [&](const TUnitPair& p) {
                    return p.From.Unit == source.Unit && p.From.Class == source.Class &&
                           p.To.Unit == destination.Unit && p.To.Class == destination.Class;
                });
                if (!known) pairs.push_back({source, destination});
            }
    return pairs;
}

TUnitPair ResolveUnitText(const TUnitNames& names, std::string_view text, ESeparators separators) {
    const std::vector<TUnitPair> pairs = PairsOf(ReadUnitPair(names, text, separators));
    if (pairs.size() == 1) return pairs.front();
    // Not understood: the split, then the names, say why.
    const auto [from, to] = SplitUnitPair(names, text, separators);
    return names.Resolve(from, to);
}

std::pair<std::string, std::string> SplitUnitPair(const TUnitNames& names, std::string_view text,
                                                  ESeparators separators) {
    const std::vector<TReading> found = ReadUnitPair(names, text, separators);
    if (found.size() == 1) return {found.front().From, found.front().To};
    const std::vector<std::string_view> words = Words(text, 3);
    // Two words, or two around a separator, that are not both units: let the
    // caller report the unknown one with its closest names.
    if (found.empty() && words.size() == 2) return {std::string(words[0]), std::string(words[1])};
    if (found.empty() && words.size() == 3 && IsSeparator(words[1], separators))
        return {std::string(words[0]), std::string(words[2])};
    if (found.empty() && words.size() < 2)
        throw EUsageError("expected VALUE FROM TO, but " + Quoted(text) +
                          " is one name: FROM or TO is missing");
    if (found.empty())
        throw EUsageError("no two unit names in " + Quoted(text) +
                          " (--list CLASS shows a class's units)");
    std::string message = Quoted(text) + " splits into units in more than one way:";
    const char* separator = " ";
    for (const TReading& reading : found) {
        message += separator + Quoted(reading.From) + " to " + Quoted(reading.To);
        separator = ", ";
    }
    throw EUsageError(message + "; separate the fields with tabs");
}

} // namespace zorvik::query
