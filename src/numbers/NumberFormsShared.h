// What reading and writing number texts share: the tables of powers of ten,
// the one scaling step both directions use, and the bit-level looks at an
// extended value. Private to the number forms.
//
// The tables are written as bit patterns of the 80-bit format so that they
// are the same constants whichever kind of Extended the build uses.
#pragma once

#include "base/Extended.h"
#include "base/UInt128.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

namespace zorvik {
inline namespace ZORVIK_EXTENDED_ABI {
namespace number_forms {

// An extended value's fields as integers: the exponent (biased) and the
// significand with its explicit leading bit.
struct PowerBits {
    std::uint16_t Exponent;
    std::uint64_t Significand;
};

// The extended values nearest to the powers of ten 10^0 to 10^31 (ties to
// even), as bits: the writers multiply by them in integer arithmetic.
inline constexpr std::array<PowerBits, 32> kLowPowerBits = {{
    {0x3FFF, 0x8000000000000000ull}, // 1e0
    {0x4002, 0xA000000000000000ull}, // 1e1
    {0x4005, 0xC800000000000000ull}, // 1e2
    {0x4008, 0xFA00000000000000ull}, // 1e3
    {0x400C, 0x9C40000000000000ull}, // 1e4
    {0x400F, 0xC350000000000000ull}, // 1e5
    {0x4012, 0xF424000000000000ull}, // 1e6
    {0x4016, 0x9896800000000000ull}, // 1e7
    {0x4019, 0xBEBC200000000000ull}, // 1e8
    {0x401C, 0xEE6B280000000000ull}, // 1e9
    {0x4020, 0x9502F90000000000ull}, // 1e10
    {0x4023, 0xBA43B74000000000ull}, // 1e11
    {0x4026, 0xE8D4A51000000000ull}, // 1e12
    {0x402A, 0x9184E72A00000000ull}, // 1e13
    {0x402D, 0xB5E620F480000000ull}, // 1e14
    {0x4030, 0xE35FA931A0000000ull}, // 1e15
    {0x4034, 0x8E1BC9BF04000000ull}, // 1e16
    {0x4037, 0xB1A2BC2EC5000000ull}, // 1e17
    {0x403A, 0xDE0B6B3A76400000ull}, // 1e18
    {0x403E, 0x8AC7230489E80000ull}, // 1e19
    {0x4041, 0xAD78EBC5AC620000ull}, // 1e20
    {0x4044, 0xD8D726B7177A8000ull}, // 1e21
    {0x4048, 0x878678326EAC9000ull}, // 1e22
    {0x404B, 0xA968163F0A57B400ull}, // 1e23
    {0x404E, 0xD3C21BCECCEDA100ull}, // 1e24
    {0x4052, 0x84595161401484A0ull}, // 1e25
    {0x4055, 0xA56FA5B99019A5C8ull}, // 1e26
    {0x4058, 0xCECB8F27F4200F3Aull}, // 1e27, the last exact one
    {0x405C, 0x813F3978F8940984ull}, // 1e28, rounded from here on
    {0x405F, 0xA18F07D736B90BE5ull}, // 1e29
    {0x4062, 0xC9F2C9CD04674EDFull}, // 1e30
    {0x4065, 0xFC6F7C4045812296ull}, // 1e31
}};

// The same powers as extended values.
inline constexpr std::array<Extended, 32> kLowPowers = [] {
    std::array<Extended, 32> powers{};
    for (std::size_t k = 0; k < powers.size(); ++k)
        powers[k] = ExtendedFromBits(kLowPowerBits[k].Exponent, kLowPowerBits[k].Significand);
    return powers;
}();

// 10^(32 j), j = 1..15; index 0 is unused.
inline constexpr std::array<Extended, 16> kMiddlePowers = {
    Extended(1),
    ExtendedFromBits(0x4069, 0x9DC5ADA82B70B59Eull), // 1e32
    ExtendedFromBits(0x40D3, 0xC2781F49FFCFA6D5ull), // 1e64
    ExtendedFromBits(0x413D, 0xEFB3AB16C59B14A3ull), // 1e96
    ExtendedFromBits(0x41A8, 0x93BA47C980E98CE0ull), // 1e128
    ExtendedFromBits(0x4212, 0xB616A12B7FE617AAull), // 1e160
    ExtendedFromBits(0x427C, 0xE070F78D3927556Bull), // 1e192
    ExtendedFromBits(0x42E7, 0x8A5296FFE33CC930ull), // 1e224
    ExtendedFromBits(0x4351, 0xAA7EEBFB9DF9DE8Eull), // 1e256
    ExtendedFromBits(0x43BB, 0xD226FC195C6A2F8Cull), // 1e288
    ExtendedFromBits(0x4426, 0x81842F29F2CCE376ull), // 1e320
    ExtendedFromBits(0x4490, 0x9FA42700DB900AD2ull), // 1e352
    ExtendedFromBits(0x44FA, 0xC4C5E310AEF8AA17ull), // 1e384
    ExtendedFromBits(0x4564, 0xF28A9C07E9B09C59ull), // 1e416
    ExtendedFromBits(0x45CF, 0x957A4AE1EBF7F3D4ull), // 1e448
    ExtendedFromBits(0x4639, 0xB83ED8DC0795A262ull), // 1e480
};

// 10^(512 k), k = 1..9; index 0 is unused.
inline constexpr std::array<Extended, 10> kHighPowers = {
    Extended(1),
    ExtendedFromBits(0x46A3, 0xE319A0AEA60E91C7ull), // 1e512
    ExtendedFromBits(0x4D48, 0xC976758681750C17ull), // 1e1024
    ExtendedFromBits(0x53ED, 0xB2B8353B3993A7E4ull), // 1e1536
    ExtendedFromBits(0x5A92, 0x9E8B3B5DC53D5DE5ull), // 1e2048
    ExtendedFromBits(0x6137, 0x8CA554C020A1F0A6ull), // 1e2560
    ExtendedFromBits(0x67DB, 0xF9895D25D88B5A8Bull), // 1e3072
    ExtendedFromBits(0x6E80, 0xDD5DC8A2BF27F3F8ull), // 1e3584
    ExtendedFromBits(0x7525, 0xC46052028A20979Bull), // 1e4096
    ExtendedFromBits(0x7BCA, 0xAE3511626ED559F0ull), // 1e4608
};

// The bits of whole / 10^fraction for 0 < whole < 2^63 and 0 < fraction <= 26,
// the same as the extended division by the table's 10^fraction (exact, like
// whole, as 5^27 < 2^64) gives, in integer arithmetic: whole / 5^fraction
// from a 128-bit reciprocal, then 2^-fraction in the exponent.
//
// Why the top bits are the correctly rounded quotient: with w = whole
// shifted up to 64 bits and X = w * 2^(127 + L) / 5^f its exact product
// with the reciprocal's real value, the reciprocal is rounded up, so the
// integer product P is in [X, X + w), and its top 128 bits T, all that is
// kept, lie within 1 of X / 2^64 (below it by less than 1 where the
// product's low word is dropped, above it by less than w / 2^64 < 1). T's
// rounding bit is its bit 62 or 63; X / 2^64 is either a multiple of 2^62
// (a quotient exactly representable, when 5^f divides whole: then P >= X
// makes T its very bits and the rounding bit 0) or at least 2^62 / 5^f > 1
// from every multiple of 2^62, as w * 2^(63 + L) - M * 2^62 * 5^f is a
// nonzero multiple of 2^62. That is where f <= 26 comes from: 5^26 < 2^62.
// So T's bits down to the rounding one are those of X, and X is never a
// tie (a quotient with a bit past 64 places is no integer, so no dyadic
// fraction either): rounding on the next bit is the correct rounding.
//
// 32 bytes each, so that an entry is found with one shift.
struct alignas(32) Reciprocal {
    UInt128 Value; // ceil(2^(127 + L) / 5^f), 2^(L-1) < 5^f < 2^L
    // The quotient's biased exponent when whole has its top bit set and the
    // product's top bit is bit 191: 191 - 127 - L - f + 16383.
    int Exponent;
};

constexpr Reciprocal ReciprocalOfFiveTo(int f) {
    std::uint64_t d = 1;
    for (int k = 0; k < f; ++k)
        d *= 5;
    const int length = 64 - std::countl_zero(d);
    // Long division of 2^(127 + L) by d, one bit at a time. The quotient's
    // bits above 127 are zero and bit 127 is one (d < 2^L < 2d), leaving
    // 2^L - d; bits 126 down to 0 follow.
    UInt128 q{std::uint64_t{1} << 63, 0};
    std::uint64_t r = (std::uint64_t{1} << length) - d;
    for (int bit = 126; bit >= 0; --bit) {
        r <<= 1;
        if (r >= d) {
            r -= d;
            if (bit >= 64)
                q.High |= std::uint64_t{1} << (bit - 64);
            else
                q.Low |= std::uint64_t{1} << bit;
        }
    }
    // d is odd and above 1, so the division is never exact: round up.
    q = q + UInt128{0, 1};
    return {q, 191 - 127 - length - f + 16383};
}

inline constexpr int kLargestReciprocal = 26;

constexpr std::array<Reciprocal, kLargestReciprocal + 1> kReciprocalsOfFives = [] {
    std::array<Reciprocal, kLargestReciprocal + 1> table{};
    for (int f = 1; f <= kLargestReciprocal; ++f)
        table[static_cast<std::size_t>(f)] = ReciprocalOfFiveTo(f);
    return table;
}();

inline ExtendedBits QuotientByPowerOfTen(std::uint64_t whole, unsigned fraction) {
    const Reciprocal& reciprocal = kReciprocalsOfFives[fraction];
    const int shift = std::countl_zero(whole);
    const std::uint64_t w = whole << shift;
    // The top 128 bits of w * reciprocal (192 bits, the top bit 190 or 191);
    // whether any bit below them is set does not matter: see above.
    const UInt128 low = Multiply(w, reciprocal.Value.Low);
    const UInt128 high = Multiply(w, reciprocal.Value.High);
    const UInt128 top = high + UInt128{0, low.High};
    // 64 bits and the rounding bit after them.
    std::uint64_t significand;
    unsigned roundUp;
    int exponent = reciprocal.Exponent - shift;
    if ((top.High >> 63) != 0) {
        significand = top.High;
        roundUp = static_cast<unsigned>(top.Low >> 63);
    } else {
        significand = top.High << 1 | top.Low >> 63;
        roundUp = static_cast<unsigned>(top.Low >> 62) & 1u;
        --exponent;
    }
    significand += roundUp;
    if (significand < roundUp) { // rounded up to the next power of two
        significand = std::uint64_t{1} << 63;
        ++exponent;
    }
    return {significand, static_cast<std::uint16_t>(exponent)};
}

inline constexpr int kScaleLimit = 5120; // 10^5120 is beyond the extended range

// ParseFloat as it reads every text its word-at-a-time reading does not
// take: digit by digit, each through the 64-bit accumulation (exact below
// 2^64) or the extended steps, then Scale. For every text the two give the
// same bits or the same error; the tests and the fuzzer compare them.
Extended ParseFloatDigitByDigit(std::string_view text, char decimalMark);

// "INF" or "NAN" for the values with an all-ones exponent, else null. Read
// from the bits: the FPU's own classification is slow on this path. A
// nonzero exponent without the explicit leading bit (an "unnormal", which no
// arithmetic produces but stray bits can) is no number either: the FPU
// treats it as invalid, so it shows as "NAN" rather than being scaled.
inline const char* SpecialText(Extended v) {
    const ExtendedBits bits = BitsOf(v);
    const std::uint16_t field = bits.SignAndExponent & 0x7FFF;
    const std::uint64_t significand = bits.Significand;
    if (field == 0x7FFF) return significand == 0x8000000000000000ull ? "INF" : "NAN";
    if (field != 0 && (significand >> 63) == 0) return "NAN";
    return nullptr;
}

// The one scaling of every number text, kept inline on the hot paths.
inline Extended Scale(Extended x, int n) {
    if (n == 0) return x;
    // The usual case, tested first: one multiplication, as below.
    if (static_cast<unsigned>(n) < 32) return x * kLowPowers[static_cast<std::size_t>(n)];
    if (n > 0) {
        if (n >= kScaleLimit) return x == 0 ? x : x * kHighPowers[9] * kHighPowers[9];
        const int m = n / 32;
        x *= kLowPowers[static_cast<std::size_t>(n % 32)];
        if (m % 16 != 0) x *= kMiddlePowers[static_cast<std::size_t>(m % 16)];
        if (m / 16 != 0) x *= kHighPowers[static_cast<std::size_t>(m / 16)];
        return x;
    }
    // Tested before negating, so n = INT_MIN cannot overflow.
    if (n <= -kScaleLimit) return CopySign(Extended(0), x);
    const int p = -n;
    const int m = p / 32;
    x /= kLowPowers[static_cast<std::size_t>(p % 32)];
    if (m % 16 != 0) x /= kMiddlePowers[static_cast<std::size_t>(m % 16)];
    if (m / 16 != 0) x /= kHighPowers[static_cast<std::size_t>(m / 16)];
    return x;
}

} // namespace number_forms
} // namespace ZORVIK_EXTENDED_ABI
} // namespace zorvik
