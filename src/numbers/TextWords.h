// Number texts a word at a time: the bytes of up to eight characters held
// in one 64-bit word, and the steps ParseFloat's usual path takes on them
// (which bytes are digits, their values, the value of eight of them, the
// decimal mark taken out). Private to the readers in NumberRead.cpp.
#pragma once

#include "numbers/NumberFormsShared.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace zorvik {
inline namespace ZORVIK_EXTENDED_ABI {
namespace number_forms {

// The usual text read a word at a time: up to eight bytes of the text held
// in one 64-bit word, byte k of the word being the k-th byte of the text
// whichever way the processor orders bytes in memory.
template <class Word> Word LoadBytes(const char* p) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big)
        w = static_cast<Word>(__builtin_bswap64(w) >> (64 - 8 * sizeof w));
    return w;
}

// The last bytes of a text, at most eight, at the top of one word (the
// text's last byte in byte 7), never reading outside the text: bytes below
// them, where the text is shorter than eight, are zero.
inline std::uint64_t TailWord(const char* begin, const char* end) {
    const auto size = static_cast<unsigned>(end - begin);
    if (size >= 8) return LoadBytes<std::uint64_t>(end - 8);
    // Two overlapping loads, the one of the first bytes moved up to meet
    // the other.
    if (size >= 4)
        return std::uint64_t{LoadBytes<std::uint32_t>(end - 4)} << 32 |
               std::uint64_t{LoadBytes<std::uint32_t>(begin)} << (8 * (8 - size));
    if (size >= 2)
        return std::uint64_t{LoadBytes<std::uint16_t>(end - 2)} << 48 |
               std::uint64_t{LoadBytes<std::uint16_t>(begin)} << (8 * (8 - size));
    return std::uint64_t{static_cast<unsigned char>(*begin)} << 56;
}

// The bytes of w with '0' taken away by xor: a digit becomes its value.
inline constexpr std::uint64_t kZeros = 0x3030303030303030ull;
inline std::uint64_t DigitValues(std::uint64_t w) {
    return w ^ kZeros;
}

// The top bit of each byte of x = DigitValues(w) that is no decimal digit,
// and no other bit: above 9 a byte reaches its top bit when 0x76 is added,
// or has it already. A sum past a byte's top carries into the next one and
// can mark a digit there, but only after a byte that is itself marked and
// comes first, so the first mark is always a true one, and a false one
// further on only sends the text the other way.
inline std::uint64_t NotDigits(std::uint64_t x) {
    return ((x + 0x7676767676767676ull) | x) & 0x8080808080808080ull;
}

// The index of the first byte marked in `mask`, 8 if none is.
inline unsigned FirstMarked(std::uint64_t mask) {
    return static_cast<unsigned>(std::countr_zero(mask)) / 8;
}

// The value of the eight digit values in v, byte 0 the first: combined in
// pairs, fours and the eight with one multiplication each.
inline std::uint64_t EightDigitsValue(std::uint64_t v) {
    v = v * 10 + (v >> 8);
    constexpr std::uint64_t kPairs = 0x000000FF000000FFull;
    v = ((v & kPairs) * (100 + (1000000ull << 32)) +
         ((v >> 16) & kPairs) * (1 + (10000ull << 32))) >>
        32;
    return v & 0xFFFFFFFFu;
}

// The digit values x with the decimal mark taken out, `mark` being its
// byte's top bit alone (as NotDigits marks it): the digits before it move
// up one byte over it and a zero digit comes in at byte 0, which as a
// leading zero leaves the value as it was.
inline std::uint64_t WithoutMark(std::uint64_t x, std::uint64_t mark) {
    // The bytes up to and including the mark's; for a mark in byte 7 the
    // shift leaves 0, and then every byte is.
    const std::uint64_t upToMark = (mark << 1) - 1;
    return x ^ ((x ^ x << 8) & upToMark);
}

} // namespace number_forms
} // namespace ZORVIK_EXTENDED_ABI
} // namespace zorvik
