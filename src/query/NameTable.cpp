// NameTable: the open-addressed table of folded names.
#include "query/NameTable.h"

#include <algorithm>
#include <cstring>

namespace zorvik::query {

void TNameTable::Place(std::size_t entry) {
    // The mask picks a slot only while the slot count is a power of two, which Insert keeps.
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = HashOf(entries_[entry].Key) & mask;
    while (slots_[at] != 0)
        at = (at + 1) & mask;
    // Stored one higher, so that 0 marks an empty slot: entry 0 is written as 1.
    slots_[at] = static_cast<std::uint32_t>(entry + 1);
}

void TNameTable::Add(std::string_view folded, TUnitRef unit) {
    if (const std::size_t at = IndexOf(folded); at != kNone) {
        entries_[at].Units.push_back(unit);
        return;
    }
    Insert(folded, {unit});
}

void TNameTable::Alias(std::string_view text, std::string_view folded) {
    const std::vector<TUnitRef>* units = Find(folded);
    // A text already in the table keeps its own units. Insert takes the list by value, so it is
    // copied before entries_ can reallocate under `units`.
    if (units && !Find(text)) Insert(text, *units);
}

void TNameTable::Insert(std::string_view text, std::vector<TUnitRef> units) {
    entries_.push_back({KeyOf(text), std::string(text), std::move(units)});
    // At most a quarter full, so that a miss soon meets an empty slot.
    if (slots_.size() >= 4 * entries_.size()) {
        Place(entries_.size() - 1);
        return;
    }
    // With 64 slots, the 17th entry needs 68, so they double to 128; the mask changes, so all
    // entries are placed again.
    slots_.assign(std::max<std::size_t>(64, slots_.size() * 2), 0);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        Place(i);
}

} // namespace zorvik::query
