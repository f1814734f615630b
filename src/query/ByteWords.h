// ByteWords: a text searched for a byte eight bytes at a time, for the
// searches every batch line makes in texts too short for memchr's call to
// pay (a value's end, a decimal mark in the value). No byte outside the text
// is read.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zorvik::query::byte_words {

// Eight bytes of text, the first in the lowest byte on every machine.
inline std::uint64_t Load(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

// The high bit set in each byte of `word` that is `byte`. Exact up to the
// first such byte; a byte after it may be marked too (the subtraction's
// borrow), so only the lowest mark places a byte.
inline std::uint64_t Matches(std::uint64_t word, char byte) {
    constexpr std::uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
    const std::uint64_t x = word ^ (ones * static_cast<unsigned char>(byte));
    return (x - ones) & ~x & highs;
}

// Whether `text` holds `byte`.
inline bool Holds(std::string_view text, char byte) {
    const char* const at = text.data();
    const std::size_t size = text.size();
    if (size >= 8) {
        std::size_t i = 0;
        for (; i + 8 <= size; i += 8)
            if (Matches(Load(at + i), byte)) return true;
        return i != size && Matches(Load(at + size - 8), byte);
    }
    if (size >= 4) {
        // Two four-byte halves, overlapping when the text is shorter than 8.
        std::uint32_t first, last;
        std::memcpy(&first, at, sizeof first);
        std::memcpy(&last, at + size - 4, sizeof last);
        return Matches(first | std::uint64_t{last} << 32, byte) != 0;
    }
    for (std::size_t i = 0; i < size; ++i)
        if (at[i] == byte) return true;
    return false;
}

// Where the first `a` or `b` of `text` is; text.size() for none.
inline std::size_t FindEither(std::string_view text, char a, char b) {
    const char* const at = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        const std::uint64_t word = Load(at + i);
        if (const std::uint64_t found = Matches(word, a) | Matches(word, b))
            return i + static_cast<std::size_t>(std::countr_zero(found)) / 8;
    }
    if (i == size) return size;
    if (size >= 8) {
        // The last eight bytes: those before i hold neither byte, so none
        // of them is marked, and the lowest mark is the first at or after i.
        const std::uint64_t word = Load(at + size - 8);
        if (const std::uint64_t found = Matches(word, a) | Matches(word, b))
            return size - 8 + static_cast<std::size_t>(std::countr_zero(found)) / 8;
        return size;
    }
    for (; i < size; ++i)
        if (at[i] == a || at[i] == b) return i;
    return size;
}

} // namespace zorvik::query::byte_words
