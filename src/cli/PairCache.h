// PairCache: the unit pairs of recent batch lines, keyed by the text that
// names them, so that a line naming a pair seen before is answered without
// splitting its names apart or looking either of them up.
#pragma once

#include "base/Extended.h"
#include "query/NameTable.h"
#include "query/UnitNames.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace zorvik::cli {

// What the catalogue's batch keeps for a text: a line's pair, and the
// factor the view keeps for it once it has one, copied here: it is read on
// the cache line the text was compared on.
struct TCataloguePair {
    Extended Factor{};
    query::TUnitPair Pair;
    bool FactorKept = false;
};

template <typename TPayload> class TPairCache {
public:
    // The longest text kept; a longer one is resolved every time.
    static constexpr std::size_t kLongest = 102;

    struct alignas(64) TEntry {
        TPayload Payload{};
        std::uint8_t Size = 0; // 0: empty
        char Text[kLongest];
    };

    // The entry kept for `text` (at least two bytes), or nullptr.
    TEntry* Find(std::string_view text) {
        if (text.size() > kLongest) return nullptr;
        const std::size_t home = SlotOf(text);
        for (std::size_t probe = 0; probe < kProbes; ++probe) {
            TEntry& entry = slots_[(home + probe) & kMask];
            if (entry.Size == text.size() && Same(entry.Text, text)) return &entry;
        }
        return nullptr;
    }

    // Keeps `payload` for `text`: where the text is kept already, else in a
    // free slot near its home, else in place of the text at its home, so
    // that the cache never grows. The slot's index (below kSlots), or kSlots
    // for a text not kept.
    std::size_t Keep(std::string_view text, TPayload payload) {
        if (text.size() < 2 || text.size() > kLongest) return kSlots;
        const std::size_t home = SlotOf(text);
        TEntry* slot = &slots_[home];
        for (std::size_t probe = 0; probe < kProbes; ++probe) {
            TEntry& entry = slots_[(home + probe) & kMask];
            if (entry.Size == 0 || (entry.Size == text.size() && Same(entry.Text, text))) {
                slot = &entry;
                break;
            }
        }
        *slot = TEntry();
        slot->Payload = payload;
        slot->Size = static_cast<std::uint8_t>(text.size());
        std::memcpy(slot->Text, text.data(), text.size());
        return static_cast<std::size_t>(slot - slots_.data());
    }
    static constexpr std::size_t kSlots = 2048;

private:
    static constexpr std::size_t kMask = kSlots - 1, kProbes = 4;

    static std::uint64_t Word(const char* at) { return query::name_table::Load<std::uint64_t>(at); }
    // The first and last eight bytes, the length, mixed.
    static std::size_t SlotOf(std::string_view text) {
        std::uint64_t head, tail;
        if (text.size() >= 8) {
            head = Word(text.data());
            tail = Word(text.data() + text.size() - 8);
        } else {
            head = static_cast<unsigned char>(text[0]);
            tail = static_cast<unsigned char>(text[text.size() - 1]) |
                   std::uint64_t{static_cast<unsigned char>(text[1])} << 8;
        }
        const std::uint64_t mixed =
            (head ^ (tail * 0x9E3779B97F4A7C15u) ^ text.size()) * 0xFF51AFD7ED558CCDu;
        return static_cast<std::size_t>(mixed >> 53);
    }
    // `text` equals the kept bytes of its length: compared a word at a time,
    // the last word overlapping the one before, so that no byte past the
    // text is read.
    static bool Same(const char* kept, std::string_view text) {
        const std::size_t size = text.size();
        if (size < 8) return std::memcmp(kept, text.data(), size) == 0;
        std::uint64_t differ = 0;
        for (std::size_t at = 0; at + 8 < size; at += 8)
            differ |= Word(kept + at) ^ Word(text.data() + at);
        return (differ | (Word(kept + size - 8) ^ Word(text.data() + size - 8))) == 0;
    }

    std::vector<TEntry> slots_ = std::vector<TEntry>(kSlots);
};

} // namespace zorvik::cli
