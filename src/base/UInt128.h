// UInt128: the unsigned 128-bit arithmetic SoftExtended needs, kept in two
// 64-bit words so that it builds on 32-bit processors, which have no
// unsigned __int128.
//
// The word-by-word code in namespace uint128_words is compiled everywhere.
// Where the compiler offers unsigned __int128, the multiplication and the
// division step go through it instead (the same results; the processor's
// own 128-by-64 division is quicker than two 64-bit ones), and the tests
// compare both ways on every operand shape. ZORVIK_PORTABLE_UINT128 forces
// the word-by-word code, as a 32-bit build has it.
#pragma once

#include <bit>
#include <cstdint>

#if defined(__SIZEOF_INT128__) && !defined(ZORVIK_PORTABLE_UINT128)
#define ZORVIK_NATIVE_UINT128 1
#else
#define ZORVIK_NATIVE_UINT128 0
#endif

namespace zorvik {

struct UInt128 {
    std::uint64_t High = 0;
    std::uint64_t Low = 0;

    friend constexpr bool operator==(UInt128 a, UInt128 b) {
        return a.High == b.High && a.Low == b.Low;
    }
    friend constexpr bool operator<(UInt128 a, UInt128 b) {
        return a.High != b.High ? a.High < b.High : a.Low < b.Low;
    }
};

// The quotient and remainder of a division step.
struct UInt128Division {
    std::uint64_t Quotient = 0;
    std::uint64_t Remainder = 0;
};

constexpr bool IsZero(UInt128 v) {
    return (v.High | v.Low) == 0;
}

constexpr UInt128 operator+(UInt128 a, UInt128 b) {
    const std::uint64_t low = a.Low + b.Low;
    return {a.High + b.High + (low < a.Low ? 1u : 0u), low};
}

constexpr UInt128 operator-(UInt128 a, UInt128 b) {
    return {a.High - b.High - (a.Low < b.Low ? 1u : 0u), a.Low - b.Low};
}

constexpr UInt128 operator|(UInt128 a, UInt128 b) {
    return {a.High | b.High, a.Low | b.Low};
}

// Shifts by 0 to 127 bits (a shift by a word's width or more is undefined
// in C++, so each size of shift takes its own way).
constexpr UInt128 ShiftLeft(UInt128 v, int n) {
    if (n == 0) return v;
    if (n < 64) return {(v.High << n) | (v.Low >> (64 - n)), v.Low << n};
    return {v.Low << (n - 64), 0};
}

constexpr UInt128 ShiftRight(UInt128 v, int n) {
    if (n == 0) return v;
    if (n < 64) return {v.High >> n, (v.Low >> n) | (v.High << (64 - n))};
    return {0, v.High >> (n - 64)};
}

// 128 for zero.
constexpr int CountLeadingZeros(UInt128 v) {
    return v.High != 0 ? std::countl_zero(v.High) : 64 + std::countl_zero(v.Low);
}

namespace uint128_words {

// Four 32-by-32-bit products; the middle column's sum cannot overflow
// 64 bits (three terms below 2^32 each).
constexpr UInt128 Multiply(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kLow32 = 0xFFFFFFFFu;
    const std::uint64_t a0 = a & kLow32, a1 = a >> 32;
    const std::uint64_t b0 = b & kLow32, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & kLow32) + (p10 & kLow32);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & kLow32)};
}

// n / d for a divisor with its leading bit set and n.High < d, so that the
// quotient fits 64 bits: schoolbook division in two 32-bit digits, each
// estimated from the divisor's top digit and corrected at most twice
// (Knuth's algorithm D; the divisor needs no normalizing shift here).
constexpr UInt128Division DivideStep(UInt128 n, std::uint64_t d) {
    constexpr std::uint64_t kBase = 0x100000000ull;
    const std::uint64_t d1 = d >> 32, d0 = d & 0xFFFFFFFFu;
    const std::uint64_t n1 = n.Low >> 32, n0 = n.Low & 0xFFFFFFFFu;

    // One quotient digit of (top:next) / d, where top < d; `top` becomes
    // the partial remainder.
    const auto digit = [&](std::uint64_t& top, std::uint64_t next) {
        std::uint64_t q = top / d1;
        std::uint64_t rest = top - q * d1;
        // q >= kBase is tested first: only then does q * d0 fit 64 bits.
        while (q >= kBase || q * d0 > ((rest << 32) | next)) {
            --q;
            rest += d1;
            if (rest >= kBase) break;
        }
        top = ((top << 32) | next) - q * d; // exact modulo 2^64: the true value is below d
        return q;
    };
    std::uint64_t partial = n.High;
    const std::uint64_t q1 = digit(partial, n1);
    const std::uint64_t q0 = digit(partial, n0);
    return {(q1 << 32) | q0, partial};
}

} // namespace uint128_words

// The full product of two 64-bit words.
constexpr UInt128 Multiply(std::uint64_t a, std::uint64_t b) {
#if ZORVIK_NATIVE_UINT128
    const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    return uint128_words::Multiply(a, b);
#endif
}

// n / d and n % d, for d with its leading bit set and n.High < d.
constexpr UInt128Division DivideStep(UInt128 n, std::uint64_t d) {
#if ZORVIK_NATIVE_UINT128
    const unsigned __int128 wide = (static_cast<unsigned __int128>(n.High) << 64) | n.Low;
    const auto q = static_cast<std::uint64_t>(wide / d);
    return {q, n.Low - q * d};
#else
    return uint128_words::DivideStep(n, d);
#endif
}

} // namespace zorvik
