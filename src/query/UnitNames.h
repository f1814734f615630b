// UnitNames: the catalogue's units found by the names the window lists them
// under, typed in any ASCII case, with the closest names for a typo. No text
// longer than the longest name is searched or compared, so a line costs the
// same whatever its length.
#pragma once

#include "base/Errors.h"
#include "query/FoldName.h"
#include "query/NameTable.h"
#include "query/OtherNames.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zorvik::query {

using EUsageError = zorvik::EUsageError;

struct TUnitPair {
    TUnitRef From, To;
};

class TUnitNames {
public:
    // Indexes the catalogue ConvTbl3 holds now: every class the Convert menu
    // can reach (the first class of each tag) and its units.
    TUnitNames();

    // The units a name stands for: a name the window lists, in any ASCII
    // case, or another name people use for it (TOtherNames); nullptr for
    // none. Allocates nothing.
    const std::vector<TUnitRef>* Find(std::string_view name) const;
    // Why a name that reads as a unit names none of the catalogue's ("'kPa'
    // is a pressure unit the window's catalogue does not have; ..."), built
    // from the quantity reader's fields; empty when it names one, or reads
    // as no unit at all.
    std::string Explain(std::string_view name) const;
    // A unit's other names, as --names lists them.
    std::vector<std::string> OtherNamesOf(TUnitRef unit) const { return Others().NamesOf(unit); }
    // Catalogue names the quantity reader does not read: none, for a sound
    // catalogue.
    const std::vector<std::string>& OtherNameFaults() const { return Others().Faults(); }
    // The longest name read, in bytes.
    std::size_t LongestName() const { return longest_; }
    // Both names resolved to units of one class. Raises EUsageError for an
    // unknown name (with the closest names), for units of two classes (naming
    // both) and for two names that share more than one class.
    TUnitPair Resolve(std::string_view from, std::string_view to) const;
    // Up to `count` catalogue names nearest to `name`: names of the classes
    // in `preferred` before the others; within each, the names `name` begins,
    // then those with a word it begins, then by edit distance over
    // characters, then names it abbreviates; shorter first, then in catalogue
    // order. None for a name longer than every catalogue name.
    std::vector<std::string> Closest(std::string_view name, std::size_t count,
                                     const std::vector<TUnitRef>* preferred = nullptr) const;

    // The class as the Convert menu names it ("Pressure & Stress"), or its tag
    // when the menu has no command for it.
    std::string ClassName(std::uint16_t classIndex) const;
    // The class named by its menu caption or its tag, any ASCII case; 0 for none.
    std::uint16_t FindClass(std::string_view name) const;
    // The classes in the Convert menu's order, then any the menu lacks.
    const std::vector<std::uint16_t>& Classes() const { return classes_; }

private:
    TNameTable table_;
    struct TName {
        std::string Folded;
        std::u32string Letters; // Folded as code points
        std::uint16_t Unit, Class;
    };
    mutable std::vector<TName> names_; // catalogue order; Letters filled by Closest
    const TOtherNames& Others() const;
    // `name` folded into kept_ (case as typed) and scratch_ (lower case);
    // false for a name longer than every name read.
    bool Fold(std::string_view name) const;
    // The answers of recent lookups that needed folding or the other names.
    struct TCachedName {
        static constexpr std::size_t kLongest = 48;
        std::uint8_t Size = 0xFF; // empty
        char Text[kLongest];
        const std::vector<TUnitRef>* Found;
    };
    static constexpr std::size_t kCacheSlots = 1024;
    static std::size_t CacheSlot(std::string_view name);
    mutable std::vector<TCachedName> cache_ = std::vector<TCachedName>(kCacheSlots);
    mutable std::vector<TName> spellings_;      // other names, for Closest, when first needed
    mutable std::optional<TOtherNames> others_; // built over names_ when first needed
    std::size_t longest_ = 0, longestListed_ = 0;
    std::vector<std::uint16_t> classes_;
    // The last lookup's name folded with its case kept, and in lower case:
    // reused, so that a lookup allocates nothing.
    mutable std::string kept_, scratch_;
};

} // namespace zorvik::query
