// The first steps of writing a number: a normal finite extended value as an
// 18-digit integer N (10^17 <= N < 10^18) and its decimal exponent E, the
// value being about 0.N * 10^E. Every written form rounds N further; none
// goes back to the value. Private to the number forms.
#pragma once

#include "base/Extended.h"
#include "base/UInt128.h"
#include "numbers/NumberFormsShared.h"

#include <cstdint>

namespace zorvik {
inline namespace ZORVIK_EXTENDED_ABI {
namespace number_forms {

inline constexpr std::uint64_t kPowersOfTen[19] = {1ull,
                                                   10ull,
                                                   100ull,
                                                   1000ull,
                                                   10000ull,
                                                   100000ull,
                                                   1000000ull,
                                                   10000000ull,
                                                   100000000ull,
                                                   1000000000ull,
                                                   10000000000ull,
                                                   100000000000ull,
                                                   1000000000000ull,
                                                   10000000000000ull,
                                                   100000000000000ull,
                                                   1000000000000000ull,
                                                   10000000000000000ull,
                                                   100000000000000000ull,
                                                   1000000000000000000ull};

// What the digits need of a value's bits: for a normal finite value its
// sign and binary exponent; Normal is false for zero, subnormal, infinite
// and NaN values and unnormals.
struct Look {
    bool Normal = false;
    bool Negative = false;
    int BinaryExponent = 0;
    std::uint64_t Significand = 0;
};

inline Look LookAt(Extended value) {
    const ExtendedBits bits = BitsOf(value);
    const std::uint16_t field = bits.SignAndExponent & 0x7FFF;
    if (field == 0 || field == 0x7FFF || (bits.Significand >> 63) == 0) return {};
    return {true, (bits.SignAndExponent & 0x8000u) != 0, static_cast<int>(field) - 16383,
            bits.Significand};
}

// x >= 2^63, from here on every value being an integer, for a positive x.
// The software type reads it from the exponent field alone, where a full
// comparison would take both values apart; the x87 unit compares in its
// registers.
inline bool AtLeastTwoTo63(Extended x) {
#if ZORVIK_EXTENDED_IS_X87
    return x >= ExtendedFromBits(0x403E, 0x8000000000000000ull);
#else
    return (BitsOf(x).SignAndExponent & 0x7FFF) >= 0x403E;
#endif
}

// RoundToInt64(Extended(n) / 10) for 10^18 <= n < 2^63, without the
// division: the quotient is below 2^60, so its extended rounding keeps four
// bits or more of its tenths and lands on exactly a half only when the
// remainder is 5; rounding that to an integer is the integer quotient
// rounded half to even.
inline std::uint64_t TenthRounded(std::uint64_t n) {
    const std::uint64_t q = n / 10, r = n % 10;
    return q + ((r > 5 || (r == 5 && (q & 1) != 0)) ? 1 : 0);
}

// The 18-digit integer N (10^17 <= N < 10^18) and the estimate E of the
// decimal exponent of a normal finite value whose binary exponent is e2, in
// the arithmetic of Extended: E = floor(e2 * log10(2)) + 1; N = |value| *
// 10^(18 - E), scaled by the table powers and rounded to an integer; if N
// reaches 10^18, N / 10 rounded and E + 1; if N falls below 10^17, E - 1 and
// scale again. (The writers then keep the digits they show of N and drop its
// trailing zeros.) Every value can take this way; the usual ones take the
// integer one below.
//
// Few values come here (two of the benchmark's 191). On the x87 unit these
// steps are a few instructions and stay inline; in software they are many,
// and inlined into each writer they made the usual path 6% slower, so there
// they are a call.
#if ZORVIK_EXTENDED_IS_X87
#define ZORVIK_SCALING_INLINE inline
#else
#define ZORVIK_SCALING_INLINE [[gnu::noinline]] inline
#endif
ZORVIK_SCALING_INLINE void EighteenDigitsByScaling(Extended value, int e2, std::uint64_t& whole,
                                                   int& exponent) {
    // floor(e2 * log10(2)) + 1, from a slight underestimate of log10(2); the
    // arithmetic shift floors towards minus infinity.
    int e = ((e2 * 19728) >> 16) + 1;
    const Extended magnitude = Abs(value);
    constexpr long long kWhole17 = 100000000000000000LL;
    constexpr long long kWhole18 = 1000000000000000000LL;
    long long n;
    for (;;) {
        // N = the scaled value rounded to an integer; if N >= 10^18 it becomes
        // N / 10 rounded (and again to an integer), the estimate one higher.
        const Extended scaled = Scale(magnitude, 18 - e);
        if (AtLeastTwoTo63(scaled)) {
            n = RoundToInt64(scaled / 10);
            ++e;
            if (n >= kWhole18) { // the division rounded up to 10^18
                n = kWhole17;
                ++e;
            }
            break;
        }
        n = RoundToInt64(scaled);
        if (n >= kWhole18) {
            n = static_cast<long long>(TenthRounded(static_cast<std::uint64_t>(n)));
            ++e;
            break;
        }
        if (n >= kWhole17) break;
        --e;
    }
    whole = static_cast<std::uint64_t>(n);
    exponent = e;
}

// The same steps in integer arithmetic, for the scalings by 10^0 to 10^31
// (values from about 10^-13 to 10^18, where nearly every factor and result
// lies): each rounding of the extended steps is done on the integer product
// as the FPU does it, so N and E come out bit for bit the same, with no
// trip through the FPU's registers or a software float. False (nothing
// written) for a value that needs another scaling.
inline bool EighteenDigitsInIntegers(const Look& look, std::uint64_t& whole, int& exponent) {
    int e = ((look.BinaryExponent * 19728) >> 16) + 1;
    constexpr std::uint64_t kWhole17 = 100000000000000000ull;
    constexpr std::uint64_t kWhole18 = 1000000000000000000ull;
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    std::uint64_t n;
    for (;;) {
        const int power = 18 - e;
        if (static_cast<unsigned>(power) >= kLowPowerBits.size()) return false;
        // scaled = S * 2^(es - 63): the magnitude times 10^power, rounded
        // to 64 bits, to nearest, ties to even, as an extended product is.
        std::uint64_t s = look.Significand;
        int es = look.BinaryExponent;
        if (power != 0) {
            const PowerBits p = kLowPowerBits[static_cast<std::size_t>(power)];
            const UInt128 product = Multiply(s, p.Significand);
            es += p.Exponent - 16383;
            std::uint64_t high = product.High, low = product.Low;
            if ((high >> 63) == 0) { // the product's top bit is bit 126
                high = high << 1 | low >> 63;
                low <<= 1;
            } else {
                ++es;
            }
            if (low > kHalf || (low == kHalf && (high & 1) != 0)) {
                if (++high == 0) { // rounded up to the next power of two
                    high = kHalf;
                    ++es;
                }
            }
            s = high;
        }
        // A first estimate puts the scaled value below 2 * 10^18 < 2^63 for
        // every value this way takes; only far larger or smaller binary
        // exponents, where the estimate of log10(2) drifts, reach 2^63.
        if (es >= 63) return false;
        // RoundToInt64(scaled), ties to even: scaled is about 10^17 or more,
        // so only its last few bits are a fraction.
        const int fraction = 63 - es;
        if (fraction >= 64) return false;
        n = s >> fraction;
        const std::uint64_t rest = s & ((std::uint64_t{1} << fraction) - 1);
        const std::uint64_t half = std::uint64_t{1} << (fraction - 1);
        if (rest > half || (rest == half && (n & 1) != 0)) ++n;
        if (n >= kWhole18) {
            n = TenthRounded(n);
            ++e;
            break;
        }
        if (n >= kWhole17) break;
        --e;
    }
    whole = n;
    exponent = e;
    return true;
}

inline void EighteenDigits(Extended value, const Look& look, std::uint64_t& whole, int& exponent) {
    if (!EighteenDigitsInIntegers(look, whole, exponent))
        EighteenDigitsByScaling(value, look.BinaryExponent, whole, exponent);
}

} // namespace number_forms
} // namespace ZORVIK_EXTENDED_ABI
} // namespace zorvik
