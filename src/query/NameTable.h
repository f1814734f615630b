// NameTable: folded unit names to their units, looked up for both names of
// every batch line, so built for that: open addressing, and a name of up to
// 16 bytes told apart from the others by its length and two words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace zorvik::query {

// One unit: its index in ConvTbl3::UnitSources and its class's index in
// ConvTbl3::UnitClasses.
struct TUnitRef {
    std::uint16_t Unit = 0;
    std::uint16_t Class = 0;
};

class TNameTable {
public:
    // Adds `unit` under the folded name.
    void Add(std::string_view folded, TUnitRef unit);
    // Makes `text` stand for the units `folded` stands for, unless it stands
    // for some already.
    void Alias(std::string_view text, std::string_view folded);
    // The units of a folded name, in the order added; nullptr for none.
    const std::vector<TUnitRef>* Find(std::string_view folded) const;

private:
    // The first and last eight bytes (or four, or fewer) and the length: the
    // whole name when it is 16 bytes or shorter.
    struct TKey {
        std::uint64_t Head = 0, Tail = 0;
        std::size_t Size = 0;
        bool operator==(const TKey& other) const {
            return Head == other.Head && Tail == other.Tail && Size == other.Size;
        }
    };
    static TKey KeyOf(std::string_view text);
    static std::size_t HashOf(const TKey& key);
    static constexpr std::size_t kNone = ~std::size_t{0};
    std::size_t IndexOf(std::string_view text) const;
    void Place(std::size_t entry);
    void Insert(std::string_view text, std::vector<TUnitRef> units);

    struct TEntry {
        TKey Key;
        std::string Text; // a folded name, or an alias
        std::vector<TUnitRef> Units;
    };
    std::vector<TEntry> entries_;
    std::vector<std::uint32_t> slots_; // 1 + index into entries_; 0: empty
};

// Inline: both names of every batch line are looked up here.
namespace name_table {

template <typename T> inline std::uint64_t Load(const char* at) {
    T word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

} // namespace name_table

inline TNameTable::TKey TNameTable::KeyOf(std::string_view text) {
    const char* at = text.data();
    TKey key;
    key.Size = text.size();
    if (key.Size >= 8) {
        key.Head = name_table::Load<std::uint64_t>(at);
        key.Tail = name_table::Load<std::uint64_t>(at + key.Size - 8);
    } else if (key.Size >= 4) {
        key.Head = name_table::Load<std::uint32_t>(at);
        key.Tail = name_table::Load<std::uint32_t>(at + key.Size - 4);
    } else if (key.Size > 0) {
        key.Head = static_cast<unsigned char>(at[0]);
        key.Tail = static_cast<unsigned char>(at[key.Size - 1]) |
                   std::uint64_t{static_cast<unsigned char>(at[key.Size / 2])} << 8;
    }
    return key;
}

inline std::size_t TNameTable::HashOf(const TKey& key) {
    const std::uint64_t hash =
        (key.Head ^ (key.Tail * 0x9E3779B97F4A7C15u) ^ key.Size) * 0xFF51AFD7ED558CCDu;
    return static_cast<std::size_t>(hash >> 29);
}

inline const std::vector<TUnitRef>* TNameTable::Find(std::string_view folded) const {
    const std::size_t at = IndexOf(folded);
    return at == kNone ? nullptr : &entries_[at].Units;
}

inline std::size_t TNameTable::IndexOf(std::string_view folded) const {
    if (slots_.empty()) return kNone;
    const TKey key = KeyOf(folded);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = HashOf(key) & mask;; at = (at + 1) & mask) {
        const std::uint32_t slot = slots_[at];
        if (slot == 0) return kNone;
        const TEntry& entry = entries_[slot - 1];
        if (entry.Key == key && (key.Size <= 16 || entry.Text == folded)) return slot - 1;
    }
}

} // namespace zorvik::query
