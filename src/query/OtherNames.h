// OtherNames: the names people type for the catalogue's units beside the
// names the window lists: symbols (mm, lbf, kWh), plurals (feet, inches),
// other spellings (metre, millimeter), powers (m2, m^2, m², sq ft, cubic
// meter) and compounds (km/h, km per hour, N·m, ft lbf, g/cm3, m/s²).
//
// A typed name is read as a product of atoms (m, ft, lbf, h...) with powers,
// a numerator and a denominator, and matched against that reading of each
// catalogue unit's own definition (src/query/OtherNamesTable.cpp). So every
// spelling of a unit's parts reaches it, and nothing else does: no value is
// compared, no unit is ever picked for being close.
//
// Atoms the catalogue has no unit for (hp, km, kPa) are known too, so that a
// user is told what the name means instead of being offered another unit.
#pragma once

#include "NameTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zorvik::query {

class TOtherNames {
public:
    // `catalogue` holds the catalogue's folded names: the definitions name
    // their units as the window lists them.
    explicit TOtherNames(const TNameTable& catalogue);

    // The units `kept` names, as a product of atoms: `kept` with blanks
    // folded and case as typed, `lower` the same in ASCII lower case (the
    // same length). nullptr for a text that is no unit of the catalogue.
    // Allocates nothing.
    const std::vector<TUnitRef>* Find(std::string_view kept, std::string_view lower) const;

    // What a name means when it reads as a unit the catalogue does not have:
    // "'hp' is mechanical horsepower (745.7 W), which Zorvik does not have;
    // the closest unit it has is 'horsepower (metric)'". Empty for a name
    // that reads as a catalogue unit, or as no unit at all.
    std::string Explain(std::string_view kept, std::string_view lower) const;

    // The other names of a unit, as --names lists them: the definitions and
    // the spellings of a definition that is one atom. Empty for none.
    std::vector<std::string> NamesOf(TUnitRef unit) const;

    // Every listed spelling with its unit, for the closest names offered for
    // a typo.
    struct TSpelling {
        std::string Text;
        TUnitRef Unit;
    };
    const std::vector<TSpelling>& Spellings() const { return spellings_; }

    // Definitions that did not read, or named no catalogue unit: empty for a
    // sound table (a test checks it).
    const std::vector<std::string>& Faults() const { return faults_; }

    // The longest text Find reads, in bytes.
    static constexpr std::size_t kLongest = 64;

private:
    // One factor of a reading: an atom to a power.
    struct TFactor {
        std::uint16_t Atom = 0;
        std::int8_t Power = 0;
    };
    static constexpr std::size_t kFactors = 8;
    // A product over a product, each side merged by atom and kept sorted;
    // nothing cancels across the line: "N * meter / meter" is not "N".
    struct TReadingKey {
        TFactor Over[kFactors], Under[kFactors];
        std::size_t OverCount = 0, UnderCount = 0;
        // False when a side would hold more than kFactors atoms or a power
        // past 9, or, with `once`, when an atom is already on its side: "in
        // in" and "m*m" are no way to write a square.
        bool Multiply(const TReadingKey& other, int power, bool under, bool once);
        bool Add(TFactor factor, bool under, bool once);
        // A byte string that two equal readings share.
        std::string_view Bytes(char (&buffer)[2 * kFactors * 3 + 1]) const;
    };
    struct TAtom {
        std::string Name;                // the first spelling, for messages
        std::string Meaning;             // for an atom the catalogue lacks: what it is
        std::string Closest;             // the closest catalogue unit's name, if any
        std::vector<std::string> Listed; // the spellings --names shows
        TReadingKey Reading;             // itself, or what it stands for (mph: mi / h)
    };

    void AddAtoms();
    void AddDefinitions(const TNameTable& catalogue);
    // Reads `lower` (and `kept` for the spellings whose case counts) into
    // `key`; false when it is not a product of known atoms.
    bool Read(std::string_view kept, std::string_view lower, TReadingKey& key) const;
    std::optional<std::uint16_t> AtomOf(std::string_view kept, std::string_view lower) const;

    std::vector<TAtom> atoms_;
    TNameTable byLower_;  // spelling -> {atom, 0}, any case
    TNameTable byExact_;  // the same where case counts: "Cal", "Nm"
    TNameTable readings_; // reading bytes -> units
    std::unordered_map<std::uint32_t, std::vector<std::string>> names_; // unit -> --names
    std::vector<TSpelling> spellings_;
    std::vector<std::string> faults_;
};

} // namespace zorvik::query
