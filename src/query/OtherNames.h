// OtherNames: the names people type for the catalogue's units beside the
// names the window lists: symbols (mm, lbf, kWh), plurals (feet), other
// spellings (metre), powers (m2, sq ft, cubic meter) and compounds (km/h,
// km per hour, N·m, g/cm3), read by the quantity reader over
// src/quantity/units.txt.
//
// A typed name stands for the catalogue units whose own names read to the
// same dimension, scale and published value: the catalogue is matched by
// what its names mean, never by a second list of spellings. Within a class,
// of several such units the one whose name reads as the same unit of the
// data file is meant ("J" the joule, "W·s" the watt * second), and of units
// with one factor the first.
//
// A name the reader knows that matches no catalogue unit is described from
// its reading (its dimension and, for a spelling with several meanings, the
// one taken), for the caller to say the window cannot show it.
#pragma once

#include "query/CatalogueReadings.h"
#include "query/NameTable.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zorvik::query {

class TOtherNames {
public:
    // `units`: the catalogue's units, in catalogue order.
    explicit TOtherNames(const std::vector<TUnitRef>& units);

    // The units `kept` names: `kept` with blanks folded and case as typed,
    // `lower` the same in ASCII lower case, read when the case as typed
    // leaves a symbol undecided ("MM"). nullptr for a text that names no
    // catalogue unit. Allocates nothing for a set of units found before.
    const std::vector<TUnitRef>* Find(std::string_view kept, std::string_view lower) const;

    // A name that reads as a unit the catalogue does not have, as fields.
    struct TLacking {
        std::string What;    // "a pressure unit", "a unit of dimension m⁻¹·s"
        std::string Meaning; // the meaning taken for a spelling with several; empty for none
    };
    // nullopt for a name that reads as a catalogue unit, or as no unit.
    std::optional<TLacking> Lacking(std::string_view kept, std::string_view lower) const;

    // The other names of a unit, as --names lists them: the symbols and
    // names of units.txt that read as it. Empty for none.
    std::vector<std::string> NamesOf(TUnitRef unit) const;

    // Every such name with its unit, for the closest names offered for a
    // typo.
    struct TSpelling {
        std::string Text;
        TUnitRef Unit;
    };
    const std::vector<TSpelling>& Spellings() const;

    // Catalogue names that read as no unit, so that no other name reaches
    // them: empty for a sound catalogue (a test checks it).
    const std::vector<std::string>& Faults() const { return faults_; }

    // The longest text Find reads, in bytes.
    static constexpr std::size_t kLongest = 64;

private:
    struct TEntry {
        TCatalogueReading Reading;
        TUnitRef Unit;
    };
    static constexpr std::size_t kMostFound = 16;
    struct TFound {
        TUnitRef Items[kMostFound];
        std::size_t Count = 0;
    };
    bool Read(std::string_view kept, std::string_view lower, quantity::TReadings& out) const;
    void Match(const TCatalogueReading* readings, std::size_t count, TFound& found) const;
    const std::vector<TUnitRef>* Interned(const TFound& found) const;
    void BuildNames() const;

    std::vector<TEntry> entries_; // catalogue order
    std::vector<std::string> faults_;
    mutable std::deque<std::vector<TUnitRef>> results_; // each set of units found, kept in place
    mutable bool named_ = false;
    mutable std::unordered_map<std::uint32_t, std::vector<std::string>> names_; // unit -> --names
    mutable std::vector<TSpelling> spellings_;
};

} // namespace zorvik::query
