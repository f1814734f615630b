// OtherNamesTable: the data TOtherNames reads: the atoms people's unit names
// are made of, and each catalogue unit's definition in them.
#pragma once

#include <cstddef>

namespace zorvik::query::other_names {

// An atom: a unit as one word or phrase (m, foot, pound force, mph).
//   Spellings: '|' between them. A trailing '+' adds the regular plural
//     (meter+ -> meters, inch+ -> inches); irregular ones are written out.
//     A leading '=' makes case count ("=Cal" is the kilocalorie, "cal" in
//     any other case the calorie). The first is the atom's name in messages.
//   Means: nullptr for an atom of its own, else what it stands for, over
//     atoms of earlier rows ("mi/h" for mph).
//   Lacking: nullptr for an atom the catalogue has, alone or in products;
//     else what the atom means, which the catalogue has no unit for.
//   Closest: with Lacking, the catalogue's closest unit, or nullptr.
struct TAtomRow {
    const char* Spellings;
    const char* Means;
    const char* Lacking;
    const char* Closest;
};

// A catalogue unit, named as the window lists it, and the products of atoms
// that are that unit ('|' between them).
struct TDefinitionRow {
    const char* Unit;
    const char* Readings;
};

extern const TAtomRow kAtoms[];
extern const std::size_t kAtomCount;
extern const TDefinitionRow kDefinitions[];
extern const std::size_t kDefinitionCount;

} // namespace zorvik::query::other_names
