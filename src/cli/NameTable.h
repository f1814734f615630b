// NameTable: folded unit names to their units, looked up for both names of
// every batch line, so built for that: open addressing, and a name of up to
// 16 bytes told apart from the others by its length and two words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorvik::cli {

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

} // namespace zorvik::cli
