// OtherNames: typed names read by the quantity reader and matched to the
// catalogue units whose own names read the same.
#include "query/OtherNames.h"

#include "catalogue/ConvTbl3.h"
#include "quantity/Conversion.h"
#include "quantity/UnitData.h"
#include "quantity/UnitLookup.h"
#include "query/FoldName.h"

#include <algorithm>

namespace zorvik::query {

namespace {

using quantity::UnitData;

// Equal, or as near as two roundings of one published value come: the
// catalogue's names and the typed ones reach a value by different chains of
// steps ("mph" is mi/h, "mile / hour (U.S. statute)" its own line).
bool Near(Extended a, Extended b) {
    if (a == b) return true;
    const Extended difference = a > b ? a - b : b - a;
    const Extended size = std::max(a < 0 ? -a : a, b < 0 ? -b : b);
    return difference * Extended(1000000000000000LL) < size;
}

bool Same(const TCatalogueReading& a, const TCatalogueReading& b) {
    return a.Dimension == b.Dimension && a.Scale == b.Scale && Near(a.Value, b.Value) &&
           Near(a.Zero, b.Zero);
}

TCatalogueReading ReadingOf(const quantity::TReading& reading) {
    return {reading.Value, reading.Zero, reading.Dimension, reading.Scale, reading.Unit,
            reading.Parts};
}

std::uint32_t KeyOf(TUnitRef unit) {
    return std::uint32_t{unit.Unit} << 16 | unit.Class;
}

bool Contains(const std::vector<std::string>& texts, std::string_view text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace

TOtherNames::TOtherNames(const std::vector<TUnitRef>& units) {
    // The stored catalogue's readings were made at build time; a unit whose
    // name is not the stored one at its place (another catalogue) is read now.
    const std::span<const TStoredReading> stored = StoredCatalogueReadings();
    entries_.reserve(units.size());
    for (const TUnitRef unit : units) {
        const std::string& name = ConvTbl3::UnitSources[unit.Unit].Name;
        if (unit.Unit >= 1 && unit.Unit <= stored.size() && name == stored[unit.Unit - 1].Name) {
            entries_.push_back({stored[unit.Unit - 1].Reading, unit});
            continue;
        }
        quantity::TReadings readings;
        quantity::TReadFault fault;
        const quantity::TReading* primary = nullptr;
        if (quantity::ReadUnit(UnitData(), name, readings, fault))
            for (std::size_t k = 0; k < readings.Count && !primary; ++k)
                if (readings.Items[k].Secondary == 0) primary = &readings.Items[k];
        if (primary)
            entries_.push_back({ReadingOf(*primary), unit});
        else
            faults_.push_back("'" + name + "' reads as no unit");
    }
}

bool TOtherNames::Read(std::string_view kept, std::string_view lower,
                       quantity::TReadings& out) const {
    // A text that begins with a digit is a value and a unit ("1 atm"), which
    // the query beside it has read already: never a name of one.
    if (kept.empty() || kept.size() > kLongest || (kept[0] >= '0' && kept[0] <= '9')) return false;
    quantity::TReadFault fault;
    if (quantity::ReadUnit(UnitData(), kept, out, fault)) return true;
    // "MM" could be mm or Mm: as the catalogue's names always have, a name
    // in capitals is read as the lower-case symbol ("KN" the knot).
    return fault.Fault == quantity::EReadFault::CaseAmbiguous && lower != kept &&
           quantity::ReadUnit(UnitData(), lower, out, fault);
}

void TOtherNames::Match(const TCatalogueReading* readings, std::size_t readingCount,
                        TFound& found) const {
    // Of units of one value, those named as the text is written: the same
    // unit of the data file ("J": the joule, not N * meter or watt * second;
    // "Btu": the thermochemical one the catalogue has, not the
    // International Table one it lacks), else the same units in a product
    // ("N·m": N * meter). Where none is, the value alone decides ("kWh":
    // kilowatt * hour). Every meaning of the text counts ("oz" a mass and
    // a fluid ounce): the other unit's class decides between them.
    struct TMatch {
        const TEntry* Entry;
        int Strength; // 2 the same unit, 1 the same units, 0 the value
    };
    TMatch matched[kMostFound];
    std::size_t count = 0;
    int strongest = 0;
    for (std::size_t r = 0; r < readingCount; ++r) {
        const TCatalogueReading& reading = readings[r];
        for (const TEntry& entry : entries_) {
            if (count == kMostFound || !Same(entry.Reading, reading)) continue;
            const int strength =
                reading.Unit != quantity::kNoUnit && entry.Reading.Unit == reading.Unit ? 2
                : entry.Reading.Parts == reading.Parts                                  ? 1
                                                                                        : 0;
            matched[count++] = {&entry, strength};
            strongest = std::max(strongest, strength);
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const TEntry* entry = matched[i].Entry;
        if (matched[i].Strength < strongest) continue;
        // Units of one class and one factor are one answer in the window's
        // digits: the last is named, the plain name the catalogue lists
        // after the qualified one ("tonne" after "ton (metric)"). Other
        // factors leave the choice to the user.
        const bool later = std::any_of(matched + i + 1, matched + count, [&](const TMatch& m) {
            return m.Strength == strongest && m.Entry->Unit.Class == entry->Unit.Class &&
                   ConvTbl3::UnitSources[m.Entry->Unit.Unit].Factor ==
                       ConvTbl3::UnitSources[entry->Unit.Unit].Factor;
        });
        const bool known = std::any_of(found.Items, found.Items + found.Count, [&](TUnitRef u) {
            return u.Unit == entry->Unit.Unit && u.Class == entry->Unit.Class;
        });
        if (!later && !known && found.Count < kMostFound) found.Items[found.Count++] = entry->Unit;
    }
}

const std::vector<TUnitRef>* TOtherNames::Interned(const TFound& found) const {
    for (const std::vector<TUnitRef>& result : results_)
        if (result.size() == found.Count &&
            std::equal(result.begin(), result.end(), found.Items, [](TUnitRef a, TUnitRef b) {
                return a.Unit == b.Unit && a.Class == b.Class;
            }))
            return &result;
    return &results_.emplace_back(found.Items, found.Items + found.Count);
}

const std::vector<TUnitRef>* TOtherNames::Find(std::string_view kept,
                                               std::string_view lower) const {
    quantity::TReadings readings;
    if (!Read(kept, lower, readings)) return nullptr;
    TCatalogueReading meanings[quantity::TReadings::kMost];
    for (std::size_t k = 0; k < readings.Count; ++k)
        meanings[k] = ReadingOf(readings.Items[k]);
    TFound found;
    Match(meanings, readings.Count, found);
    return found.Count == 0 ? nullptr : Interned(found);
}

std::optional<TOtherNames::TLacking> TOtherNames::Lacking(std::string_view kept,
                                                          std::string_view lower) const {
    quantity::TReadings readings;
    if (!Read(kept, lower, readings) || Find(kept, lower)) return std::nullopt;
    // The meaning people take first: the one not kept for when it is needed.
    const quantity::TReading* primary = &readings.Items[0];
    for (std::size_t k = 0; k < readings.Count; ++k)
        if (readings.Items[k].Secondary == 0) {
            primary = &readings.Items[k];
            break;
        }
    TLacking lacking;
    const auto kind = std::find_if(
        UnitData().Kinds.begin(), UnitData().Kinds.end(),
        [&](const quantity::TKindRow& row) { return row.Dimension == primary->Dimension; });
    lacking.What = kind != UnitData().Kinds.end()
                       ? std::string(kind->Phrase) + " unit"
                       : "a unit " + quantity::DimensionPhrase(primary->Dimension);
    for (const std::uint16_t noted : primary->Noted)
        if (noted != quantity::kNoUnit && *UnitData().Units[noted].Meaning) {
            lacking.Meaning = UnitData().Units[noted].Meaning;
            break;
        }
    return lacking;
}

void TOtherNames::BuildNames() const {
    // Each unit of the data file, alone and with each prefix it takes, is
    // the reading its names give; where that reading finds catalogue units,
    // its names are theirs.
    named_ = true;
    const quantity::TUnitTable& table = UnitData();
    for (std::size_t u = 0; u < table.Units.size(); ++u) {
        const quantity::TUnitRow& row = table.Units[u];
        const auto unit = static_cast<std::uint16_t>(u);
        // A prefix of "-" has no symbol (mili) or no name of its own (u).
        const auto spell = [&](int prefix) {
            std::string_view prefixSymbol, prefixName;
            TCatalogueReading reading{row.Value, row.Zero, row.Dimension, row.Scale, unit, row.Parts};
            if (prefix >= 0) {
                const quantity::TPrefixRow& p = table.Prefixes[static_cast<std::size_t>(prefix)];
                prefixSymbol = p.Symbol;
                prefixName = p.Name;
                reading.Value = p.Factor * row.Value;
                reading.Parts += quantity::PartsOf(quantity::kNoUnit, prefix);
            }
            TFound found;
            Match(&reading, 1, found);
            for (std::size_t f = 0; f < found.Count; ++f) {
                const TUnitRef ref = found.Items[f];
                std::vector<std::string>& listed = names_[KeyOf(ref)];
                const std::string own = FoldName(ConvTbl3::UnitSources[ref.Unit].Name);
                const auto add = [&](std::string text) {
                    if (Contains(listed, text) || FoldName(text) == own) return;
                    spellings_.push_back({FoldName(text), ref});
                    listed.push_back(std::move(text));
                };
                // Symbols as written, then names; never a meaning taken only
                // where the other unit needs it.
                if (prefixSymbol != "-")
                    for (const quantity::TNameRow& name : table.Symbols)
                        if (name.Unit == unit && !(name.Flags & quantity::kNameSecondary))
                            add(std::string(prefixSymbol) + name.Text);
                if (prefixName != "-")
                    for (const quantity::TNameRow& name : table.Folded)
                        if (name.Unit == unit &&
                            !(name.Flags & (quantity::kNameSymbol | quantity::kNameSecondary)))
                            add(std::string(prefixName) + name.Text);
            }
        };
        spell(-1);
        if (row.Prefixes != quantity::EPrefixes::SI) continue;
        // The prefixes with a symbol: those with none are other spellings
        // (mili, deka), read but not offered.
        for (std::size_t p = 0; p < table.Prefixes.size(); ++p)
            if (std::string_view(table.Prefixes[p].Symbol) != "-") spell(static_cast<int>(p));
    }
}

std::vector<std::string> TOtherNames::NamesOf(TUnitRef unit) const {
    if (!named_) BuildNames();
    const auto found = names_.find(KeyOf(unit));
    return found == names_.end() ? std::vector<std::string>{} : found->second;
}

const std::vector<TOtherNames::TSpelling>& TOtherNames::Spellings() const {
    if (!named_) BuildNames();
    return spellings_;
}

} // namespace zorvik::query
