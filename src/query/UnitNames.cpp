// UnitNames: the name index over the loaded catalogue, closest names, and two
// names resolved to units of one class.
#include "query/UnitNames.h"

#include "base/ShownText.h"
#include "catalogue/ConvTbl3.h"
#include "conversion/ConvTbl1.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <tuple>

namespace zorvik::query {

namespace {

// The edit distance of `a` and `b` when it is at most `limit`; anything over
// `limit` otherwise. Names whose lengths differ by more are not compared.
std::size_t EditDistance(const std::u32string& a, const std::u32string& b, std::size_t limit) {
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > limit) return limit + 1;
    std::size_t row[64]; // names are far shorter: Closest bounds them
    if (b.size() >= std::size(row)) return limit + 1;
    std::iota(row, row + b.size() + 1, std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        std::size_t least = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] =
                std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
            least = std::min(least, row[j]);
        }
        if (least > limit) return limit + 1; // no later row comes back under it
    }
    return row[b.size()];
}

bool IsWordCharacter(char32_t c) {
    return c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}

// Whether a word inside `name` (not its first) begins with `typed`: "year"
// in "light year", "statute" in "mile (U.S. statute)". Two letters would
// begin far too many words to be a hint.
bool BeginsAWord(const std::u32string& typed, const std::u32string& name) {
    if (typed.size() < 3) return false;
    for (std::size_t i = 1; i + typed.size() <= name.size(); ++i)
        if (!IsWordCharacter(name[i - 1]) && IsWordCharacter(name[i]) &&
            name.compare(i, typed.size(), typed) == 0)
            return true;
    return false;
}

// Whether `typed` (two to four letters) reads as an abbreviation of `name`:
// the same first letter, then the rest of its letters in order. Longer texts
// are words, not abbreviations, and would match far too much this way.
bool IsAbbreviation(const std::u32string& typed, const std::u32string& name) {
    if (typed.size() < 2 || typed.size() > 4 || name.empty() || typed[0] != name[0]) return false;
    std::size_t at = 1;
    for (std::size_t i = 1; i < name.size() && at < typed.size(); ++i)
        if (name[i] == typed[at]) ++at;
    return at == typed.size();
}

// The Convert menu's caption for a tag, "&&" shown as "&"; empty for none.
std::string MenuCaption(const std::string& tag) {
    for (const auto& command : ConvTbl1::ClassCommands) {
        if (tag != command.Tag) continue;
        std::string caption = command.MenuCaption;
        for (std::size_t at = caption.find("&&"); at != std::string::npos;
             at = caption.find("&&", at + 1))
            caption.erase(at, 1);
        return caption;
    }
    return {};
}

} // namespace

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
            table_.Add(folded, {unit, c});
            longest_ = std::max(longest_, folded.size());
            longestListed_ = std::max(longestListed_, UnitSources[unit].Name.size());
            // Letters are for the closest names only: filled when first needed.
            names_.push_back({std::move(folded), {}, unit, c});
        }
    }
    // Each name as listed, where folding changes it, stands for what its
    // folded form stands for (a listed name with capitals is never the
    // folded form of another).
    for (const TName& name : names_)
        if (UnitSources[name.Unit].Name != name.Folded)
            table_.Alias(UnitSources[name.Unit].Name, name.Folded);
    kept_.reserve(longest_ + 1);
    scratch_.reserve(longest_ + 1);
    for (const auto& command : ConvTbl1::ClassCommands)
        for (const std::uint16_t c : catalogueOrder)
            if (UnitClasses[c].Tag == command.Tag) classes_.push_back(c);
    for (const std::uint16_t c : catalogueOrder)
        if (std::find(classes_.begin(), classes_.end(), c) == classes_.end()) classes_.push_back(c);
}

bool TUnitNames::Fold(std::string_view name) const {
    if (!FoldInto(name, kept_, longest_, false)) return false;
    scratch_.assign(kept_);
    for (char& c : scratch_)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return true;
}

std::size_t TUnitNames::CacheSlot(std::string_view name) {
    std::uint64_t head = 0, tail = 0;
    std::memcpy(&head, name.data(), std::min<std::size_t>(8, name.size()));
    if (name.size() > 8) std::memcpy(&tail, name.data() + name.size() - 8, 8);
    const std::uint64_t hash =
        (head ^ (tail * 0x9E3779B97F4A7C15u) ^ name.size()) * 0xFF51AFD7ED558CCDu;
    return static_cast<std::size_t>(hash >> 54) % kCacheSlots;
}

const std::vector<TUnitRef>* TUnitNames::Find(std::string_view name) const {
    // Most names come as the window lists them: found as they are, with no
    // copy. The others are folded, then read as other names.
    if (name.size() <= longestListed_)
        if (const std::vector<TUnitRef>* found = table_.Find(name)) return found;
    // A batch or a typed query asks for the same few texts again and again
    // (each split of "2.5 light year to meter" tries "light" first): their
    // answers, units or none, are kept.
    TCachedName* cached = nullptr;
    if (name.size() <= TCachedName::kLongest) {
        cached = &cache_[CacheSlot(name)];
        if (cached->Size == name.size() && std::memcmp(cached->Text, name.data(), name.size()) == 0)
            return cached->Found;
    }
    const std::vector<TUnitRef>* found = nullptr;
    if (Fold(name)) {
        if (scratch_ != name) found = table_.Find(scratch_);
        if (!found) found = Others().Find(kept_, scratch_);
    }
    if (cached) {
        cached->Size = static_cast<std::uint8_t>(name.size());
        std::memcpy(cached->Text, name.data(), name.size());
        cached->Found = found;
    }
    return found;
}

const TOtherNames& TUnitNames::Others() const {
    // Built at the first name the window does not list: most batches and
    // single conversions name units as listed and never need it.
    if (others_) return *others_;
    std::vector<TUnitRef> units;
    units.reserve(names_.size());
    for (const TName& name : names_)
        units.push_back({name.Unit, name.Class});
    others_.emplace(units);
    return *others_;
}

std::string TUnitNames::Explain(std::string_view name) const {
    if (Find(name) || !Fold(name)) return {};
    const std::optional<TOtherNames::TLacking> lacking = Others().Lacking(kept_, scratch_);
    if (!lacking) return {};
    // Said as the reader knows it: what kind of unit, and which meaning of a
    // spelling with several it took.
    std::string message = Quoted(name);
    if (!lacking->Meaning.empty()) message += ", " + lacking->Meaning + ",";
    return message + " is " + lacking->What +
           " the window's catalogue does not have; zorvik-convert converts it at its published "
           "value";
}

// Long for its ladder of scores, one rung a kind of likely slip, in order.
std::vector<std::string> TUnitNames::Closest(std::string_view name, std::size_t count,
                                             const std::vector<TUnitRef>* preferred) const {
    std::string folded;
    if (!FoldInto(name, folded, longest_)) return {};
    const std::u32string typed = CodePoints(folded);
    // Beyond this many edits a name is no longer a likely typo of what was
    // typed, and offering it only adds noise.
    const std::size_t editLimit = std::max<std::size_t>(1, typed.size() / 3);
    const auto inPreferred = [preferred](std::uint16_t c) {
        if (!preferred) return false;
        return std::any_of(preferred->begin(), preferred->end(),
                           [c](const TUnitRef& ref) { return ref.Class == c; });
    };
    struct TScore {
        bool OtherClass;
        std::size_t Score, Length;
        std::uint16_t Unit;
    };
    std::vector<TScore> scores;
    if (!names_.empty() && names_.front().Letters.empty())
        for (TName& listed : names_)
            listed.Letters = CodePoints(listed.Folded);
    // Other names as typo hints too ("feeet" offers foot), but not symbols
    // of a letter or two: everything short is one edit away from them.
    if (spellings_.empty())
        for (const TOtherNames::TSpelling& spelling : Others().Spellings())
            if (std::u32string letters = CodePoints(spelling.Text); letters.size() >= 3)
                spellings_.push_back(
                    {spelling.Text, std::move(letters), spelling.Unit.Unit, spelling.Unit.Class});
    for (const std::vector<TName>* list :
         {static_cast<const std::vector<TName>*>(&names_), static_cast<const std::vector<TName>*>(&spellings_)})
        for (const TName& candidate : *list) {
            const std::u32string& letters = candidate.Letters;
            std::size_t score;
            if (!typed.empty() && letters.compare(0, typed.size(), typed) == 0)
                score = 0; // "mile" offers "mile (U.S. statute)"
            else if (BeginsAWord(typed, letters))
                score = 1; // "year" offers "light year"
            // The other names are symbols and words already: typos and
            // beginnings of them, not abbreviations ("to" is no "thou").
            else if (const std::size_t edits = EditDistance(typed, letters, editLimit);
                     edits <= editLimit)
                score = 1 + edits; // "meters" offers "meter"
            else if (list == &names_ && IsAbbreviation(typed, letters))
                score = editLimit + 2; // "kg" offers "kilogram"
            else
                continue;
            scores.push_back(
                {!inPreferred(candidate.Class), score, letters.size(), candidate.Unit});
        }
    std::stable_sort(scores.begin(), scores.end(), [](const TScore& a, const TScore& b) {
        if (a.OtherClass != b.OtherClass) return b.OtherClass;
        return a.Score != b.Score ? a.Score < b.Score : a.Length < b.Length;
    });
    std::vector<std::string> out;
    for (std::size_t i = 0; i < scores.size() && out.size() < count; ++i) {
        // Names of one unit offer it once, as the window lists it.
        const std::string& listed = ConvTbl3::UnitSources[scores[i].Unit].Name;
        if (std::find(out.begin(), out.end(), listed) == out.end()) out.push_back(listed);
    }
    return out;
}

namespace {

// One class, and a name that stands for more than one of its units ("gill"):
// the candidates, for the user to name one.
std::string CandidatesMessage(const std::vector<TUnitPair>& shared, std::string_view from,
                              std::string_view to) {
    std::string message;
    for (const auto& [side, name] :
         {std::pair{&TUnitPair::From, from}, std::pair{&TUnitPair::To, to}}) {
        std::vector<std::string> candidates;
        for (const TUnitPair& pair : shared) {
            const std::string& listed = ConvTbl3::UnitSources[(pair.*side).Unit].Name;
            if (std::find(candidates.begin(), candidates.end(), listed) == candidates.end())
                candidates.push_back(listed);
        }
        if (candidates.size() < 2) continue;
        message += (message.empty() ? "" : "; ") + Quoted(name) + " may be ";
        for (std::size_t k = 0; k < candidates.size(); ++k)
            message += (k == 0                       ? ""
                        : k + 1 == candidates.size() ? " or "
                                                     : ", ") +
                       Quoted(candidates[k]);
    }
    return message;
}

} // namespace

TUnitPair TUnitNames::Resolve(std::string_view from, std::string_view to) const {
    const std::vector<TUnitRef>* sources = Find(from);
    const std::vector<TUnitRef>* destinations = Find(to);
    // The usual case, one unit each in one class, needs nothing more.
    if (sources && destinations && sources->size() == 1 && destinations->size() == 1 &&
        sources->front().Class == destinations->front().Class)
        return {sources->front(), destinations->front()};
    for (const auto& [found, name, other] :
         {std::tuple{sources, from, destinations}, std::tuple{destinations, to, sources}}) {
        if (found) continue;
        if (std::string explained = Explain(name); !explained.empty())
            throw EUsageError(explained);
        std::string message = "unknown unit " + Quoted(name);
        const char* separator = "; closest names: ";
        for (const std::string& close : Closest(name, 5, other)) {
            message += separator + Quoted(close);
            separator = ", ";
        }
        throw EUsageError(message + " (--list CLASS shows a class's units)");
    }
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
    if (std::all_of(shared.begin(), shared.end(), [&](const TUnitPair& pair) {
            return pair.From.Class == shared[0].From.Class;
        })) {
        throw EUsageError(CandidatesMessage(shared, from, to) + ": name one of them");
    }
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

std::uint16_t TUnitNames::FindClass(std::string_view name) const {
    const std::string folded = FoldName(name);
    for (const std::uint16_t c : classes_)
        if (folded == FoldName(ClassName(c)) || folded == FoldName(ConvTbl3::UnitClasses[c].Tag))
            return c;
    return 0;
}

} // namespace zorvik::query
