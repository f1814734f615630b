// NameTable: the open-addressed table of folded names.
#include "NameTable.h"

#include <algorithm>
#include <cstring>

namespace zorvik::cli {

namespace {

// Goes through memcpy because a name's bytes may start at any alignment; a four-byte word is
// widened with zeros above it.
template <typename T> std::uint64_t Load(const char* at) {
    T word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

} // namespace

TNameTable::TKey TNameTable::KeyOf(std::string_view text) {
    const char* at = text.data();
    TKey key;
    key.Size = text.size();
    // The two words may overlap, so no byte of a name up to 16 long is missed: for 11 bytes, Head
    // holds bytes 0 to 7 and Tail 3 to 10.
    if (key.Size >= 8) {
        key.Head = Load<std::uint64_t>(at);
        key.Tail = Load<std::uint64_t>(at + key.Size - 8);
    } else if (key.Size >= 4) {
        key.Head = Load<std::uint32_t>(at);
        key.Tail = Load<std::uint32_t>(at + key.Size - 4);
    } else if (key.Size > 0) {
        // First, last and middle byte cover all of one to three; for two, the middle is the last
        // again.
        key.Head = static_cast<unsigned char>(at[0]);
        key.Tail = static_cast<unsigned char>(at[key.Size - 1]) |
                   std::uint64_t{static_cast<unsigned char>(at[key.Size / 2])} << 8;
    }
    return key;
}

std::size_t TNameTable::HashOf(const TKey& key) {
    const std::uint64_t hash =
        (key.Head ^ (key.Tail * 0x9E3779B97F4A7C15u) ^ key.Size) * 0xFF51AFD7ED558CCDu;
    // The multiplication mixes upwards, so the weak low bits are dropped before callers mask the
    // hash.
    return static_cast<std::size_t>(hash >> 29);
}

// Linear probing; the mask needs a power-of-two slot count, and the loop needs an empty slot.
void TNameTable::Place(std::size_t entry) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = HashOf(entries_[entry].Key) & mask;
    while (slots_[at] != 0)
        at = (at + 1) & mask;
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
    // The units are copied into the argument before Insert grows entries_, which may move what
    // `units` points to.
    if (units && !Find(text)) Insert(text, *units);
}

void TNameTable::Insert(std::string_view text, std::vector<TUnitRef> units) {
    entries_.push_back({KeyOf(text), std::string(text), std::move(units)});
    // At most a quarter full, so that a miss soon meets an empty slot.
    if (slots_.size() >= 4 * entries_.size()) {
        Place(entries_.size() - 1);
        return;
    }
    // Slots go from none to 64, then double: the 17th entry makes 128, and every entry is placed
    // anew under the wider mask.
    slots_.assign(std::max<std::size_t>(64, slots_.size() * 2), 0);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        Place(i);
}

const std::vector<TUnitRef>* TNameTable::Find(std::string_view folded) const {
    const std::size_t at = IndexOf(folded);
    return at == kNone ? nullptr : &entries_[at].Units;
}

std::size_t TNameTable::IndexOf(std::string_view folded) const {
    if (slots_.empty()) return kNone;
    const TKey key = KeyOf(folded);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = HashOf(key) & mask;; at = (at + 1) & mask) {
        const std::uint32_t slot = slots_[at];
        // Entries are never removed, so an empty slot ends the search.
        if (slot == 0) return kNone;
        const TEntry& entry = entries_[slot - 1];
        if (entry.Key == key && (key.Size <= 16 || entry.Text == folded)) return slot - 1;
    }
}

} // namespace zorvik::cli
