// ToDecimalDigits against an independent model of its rounding chain, bit for
// bit. The model is written here in exact integer arithmetic from the digit
// procedure's rules, not from the code: the tables of powers of ten are the
// extended values nearest to the exact powers (worked out with a small big
// integer), every multiplication and division is the exact result rounded to
// 64 significant bits, to nearest, ties to even, and the integer roundings
// and the half-up rounding on the 18-digit string follow. Any departure of
// the code from that chain (a reordered table step, a faulty accumulator or
// digit writer, a wrong tie) shows as a different digit or scale.
#include "HostLongDouble.h"
#include "WideUnsigned.h"
#include "numbers/NumberForms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace zorvik;

namespace {

using u128 = zorvik::testing::WideUnsigned;

// ------------------------------------------------------------ the model

// A positive extended value m * 2^e with the top bit of m set.
struct TExact {
    std::uint64_t m = 0;
    int e = 0;
};

int BitLength(u128 q) {
    int n = 0;
    while (q) {
        ++n;
        q >>= 1;
    }
    return n;
}

// q * 2^e, with `sticky` saying that the exact value is a little more than
// that (less than one unit of q's last bit more), rounded to 64 significant
// bits, to nearest, ties to even.
TExact Round(u128 q, int e, bool sticky) {
    const int drop = BitLength(q) - 64;
    if (drop <= 0) {
        EXPECT_FALSE(sticky) << "the model must keep a rounding bit";
        return {static_cast<std::uint64_t>(q << -drop), e + drop};
    }
    const u128 dropped = q & ((u128(1) << drop) - 1);
    const u128 half = u128(1) << (drop - 1);
    u128 kept = q >> drop;
    if (dropped > half || (dropped == half && (sticky || (kept & 1)))) ++kept;
    e += drop;
    if (kept >> 64) { // carried into a new bit
        kept >>= 1;
        ++e;
    }
    return {static_cast<std::uint64_t>(kept), e};
}

TExact Multiply(TExact a, TExact b) {
    return Round(u128(a.m) * b.m, a.e + b.e, false);
}

TExact Divide(TExact a, TExact b) {
    const u128 numerator = u128(a.m) << 64;
    u128 q = numerator / b.m;
    u128 r = numerator % b.m;
    int e = a.e - b.e - 64;
    if (BitLength(q) == 64) { // one more quotient bit, to round on
        q = 2 * q + (2 * r >= b.m);
        r = 2 * r >= b.m ? 2 * r - b.m : 2 * r;
        --e;
    }
    return Round(q, e, r != 0);
}

TExact FromInteger(std::uint64_t n) {
    return Round(n, 0, false);
}

// Nearest integer, ties to even.
std::uint64_t RoundToInteger(TExact x) {
    if (x.e >= 0) {
        EXPECT_LT(x.e, 1) << "integer beyond 64 bits";
        return x.m;
    }
    const int shift = -x.e;
    if (shift > 64) return 0; // below one half
    const u128 m = x.m;
    const u128 kept = m >> shift;
    const u128 dropped = m & ((u128(1) << shift) - 1);
    const u128 half = u128(1) << (shift - 1);
    const bool up = dropped > half || (dropped == half && (kept & 1));
    return static_cast<std::uint64_t>(kept + up);
}

// Non-negative integers of any size, little-endian in 32-bit words: only
// what the exact powers of ten need.
struct TBig {
    std::vector<std::uint32_t> words{1};

    void MultiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& w : words) {
            const std::uint64_t p = std::uint64_t(w) * factor + carry;
            w = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
        if (carry) words.push_back(static_cast<std::uint32_t>(carry));
    }
    int Bits() const { return 32 * int(words.size() - 1) + BitLength(words.back()); }
    bool Bit(int i) const { return (words[std::size_t(i / 32)] >> (i % 32)) & 1; }

    // The extended value nearest to this integer.
    TExact Nearest() const {
        const int bits = Bits();
        const int low = std::max(bits - 127, 0); // keep 127 bits, the rest is sticky
        u128 top = 0;
        for (int i = bits - 1; i >= low; --i)
            top = (top << 1) | Bit(i);
        bool sticky = false;
        for (int i = 0; i < low && !sticky; ++i)
            sticky = Bit(i);
        return Round(top, low, sticky);
    }
};

// The three tables: 10^i (i < 32), 10^(32j) (j < 16), 10^(512k) (k < 10),
// each the extended value nearest to the exact power.
struct TPowers {
    TExact low[32], middle[16], high[10];
    TPowers() {
        TBig power;
        for (int n = 0; n <= 512 * 9; ++n) {
            if (n < 32) low[n] = power.Nearest();
            if (n % 32 == 0 && n / 32 < 16) middle[n / 32] = power.Nearest();
            if (n % 512 == 0) high[n / 512] = power.Nearest();
            power.MultiplyBy(10);
        }
    }
};

const TPowers& Powers() {
    static const TPowers powers;
    return powers;
}

// x * 10^n: low table first, then middle, then high, each step rounded;
// division in place of multiplication on the way down.
TExact Scale(TExact x, int n) {
    if (n == 0) return x;
    const TPowers& p = Powers();
    const int m = n < 0 ? -n : n;
    auto step = [&](TExact power) { x = n > 0 ? Multiply(x, power) : Divide(x, power); };
    step(p.low[m % 32]);
    if ((m / 32) % 16) step(p.middle[(m / 32) % 16]);
    if (m / 512) step(p.high[m / 512]);
    // The model has no exponent limits; the procedure never needs them.
    EXPECT_GT(x.e + 63, -16383);
    EXPECT_LT(x.e + 63, 16384);
    return x;
}

struct TBitsOf {
    std::uint64_t mantissa;
    int exponentField;
    bool negative;
};

TDecimalDigits ModelDigits(const TBitsOf& v, int precision) {
    TDecimalDigits r;
    if (v.exponentField == 0) return r;
    const int e2 = v.exponentField - 16383;
    // floor(e2 * 19728 / 65536), towards minus infinity.
    const int product = e2 * 19728;
    int E = (product >= 0 ? product / 65536 : -((-product + 65535) / 65536)) + 1;
    const TExact x{v.mantissa, e2 - 63};
    constexpr std::uint64_t low18 = 100000000000000000ull, high18 = 1000000000000000000ull;
    std::uint64_t N = 0;
    for (;;) {
        N = RoundToInteger(Scale(x, 18 - E));
        if (N >= high18) {
            N = RoundToInteger(Divide(FromInteger(N), FromInteger(10)));
            ++E;
        } else if (N < low18) {
            --E;
            continue;
        }
        break;
    }
    std::string digits = std::to_string(N);
    EXPECT_EQ(digits.size(), 18u) << N;
    if (precision < 18) {
        const bool up = digits[std::size_t(precision)] >= '5';
        digits.resize(std::size_t(precision));
        if (up) {
            int i = precision - 1;
            while (i >= 0 && digits[std::size_t(i)] == '9')
                digits[std::size_t(i--)] = '0';
            if (i < 0) {
                digits = "1";
                ++E;
            } else {
                ++digits[std::size_t(i)];
            }
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    r.DigitString = digits;
    r.Scale = static_cast<std::int16_t>(E);
    r.IsNegative = v.negative && !digits.empty();
    return r;
}

// ------------------------------------------------------------ the values

Extended FromBits(const TBitsOf& v) {
    const auto top = static_cast<std::uint16_t>(v.exponentField | (v.negative ? 0x8000 : 0));
    return ExtendedFromBits(top, v.mantissa);
}

TBitsOf ModelBitsOf(Extended x) {
    const ExtendedBits bits = zorvik::BitsOf(x);
    return {bits.Significand, bits.SignAndExponent & 0x7fff, (bits.SignAndExponent & 0x8000) != 0};
}

// An integer below 2^64 as an extended value, exactly.
TBitsOf Integer(std::uint64_t n) {
    const TExact x = FromInteger(n);
    return {x.m, x.e + 63 + 16383, false};
}

std::string Show(const TBitsOf& v) {
    char text[80];
    std::snprintf(text, sizeof text, "%s0x%016llx * 2^%d", v.negative ? "-" : "",
                  static_cast<unsigned long long>(v.mantissa), v.exponentField - 16383 - 63);
    return text;
}

void ExpectSameDigits(const TBitsOf& v) {
    for (int precision : {15, 17, 18}) {
        const TDecimalDigits want = ModelDigits(v, precision);
        const TDecimalDigits got = ToDecimalDigits(FromBits(v), precision);
        ASSERT_EQ(got.DigitString, want.DigitString) << Show(v) << " P=" << precision;
        ASSERT_EQ(got.Scale, want.Scale) << Show(v) << " P=" << precision;
        ASSERT_EQ(got.IsNegative, want.IsNegative) << Show(v) << " P=" << precision;
    }
}

// The model itself reproduces the worked examples' 18-digit strings, so it
// is the procedure and not just a second opinion.
TEST(DecimalDigitsModel, ReproducesTheWorkedExamples) {
    const struct {
        Extended value;
        const char* digits; // P = 18
        int scale;
    } cases[] = {
        {Extended(1), "1", 1},
        {Extended(2) / Extended(3), "666666666666666667", 0},
        {Extended(1) / Extended(3), "333333333333333333", 0},
        {ParseFloat("0.0254", '.'), "254", -1},
        {ParseFloat(" .0254", '.') / ParseFloat(" .3048", '.'), "833333333333333333", -1},
        {ParseFloat("1609.344", '.'), "1609344", 4},
        {ParseFloat(" 1E-28", '.'), "1", -27},
        {ParseFloat("0.000001", '.'), "1", -5},
        {ParseFloat("123456789012345678", '.'), "123456789012345678", 18},
    };
    for (const auto& c : cases) {
        const TDecimalDigits r = ModelDigits(ModelBitsOf(c.value), 18);
        EXPECT_EQ(r.DigitString, c.digits) << c.digits;
        EXPECT_EQ(r.Scale, c.scale) << c.digits;
    }
    // Half up on the string, not on the value: ...4999 stored reads ...5500.
    const TDecimalDigits r = ModelDigits(ModelBitsOf(ParseFloat("1.234567890123454999", '.')), 15);
    EXPECT_EQ(r.DigitString, "123456789012346");
}

TEST(ToDecimalDigits, SameDigitsAsTheModelAcrossTheRange) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        const TBitsOf v{rng() | 0x8000000000000000ull, int(1 + rng() % 32766), bool(rng() & 1)};
        ExpectSameDigits(v);
    }
}

// Values around every power of ten: the scale estimate is one too low for
// some of them, and the correction steps (N / 10, or a second pass) decide.
TEST(ToDecimalDigits, SameDigitsAsTheModelAroundPowersOfTen) {
    for (int k = -4931; k <= 4932; ++k) {
        const TBitsOf nearest = ModelBitsOf(zorvik::testing::Nearest("1e" + std::to_string(k)));
        for (int ulps : {-2, -1, 0, 1, 2}) {
            TBitsOf v = nearest;
            v.mantissa += static_cast<std::uint64_t>(ulps);
            if (!(v.mantissa >> 63)) continue; // crossed a binade; the neighbours cover it
            ExpectSameDigits(v);
        }
    }
}

// Half-way cases of every rounding in the chain.
TEST(ToDecimalDigits, SameDigitsAsTheModelOnHalfWayCases) {
    std::mt19937_64 rng(11);
    auto below = [&rng](std::uint64_t from, std::uint64_t to) {
        return from + rng() % (to - from);
    };
    constexpr std::uint64_t e14 = 100000000000000ull, e16 = 100 * e14, e17 = 10 * e16;
    for (int i = 0; i < 3000; ++i) {
        // K + 1/2 with 18 integer digits: the integer rounding meets an exact
        // tie, either directly or after 10 (K + 1/2) / 10 in the correction.
        const std::uint64_t k = below(e17, 10 * e17 - 1);
        const TExact half = Round((u128(k) << 1) | 1, -1, false);
        ExpectSameDigits({half.m, half.e + 63 + 16383, false});
        // 10 K + 5 near 10^18: the correction's N / 10 is an exact tie.
        ExpectSameDigits(Integer(10 * below(e17, 115 * e16) + 5));
        // A 5 right after the kept digits, then zeros: half up on the string
        // at 15 and at 17 digits.
        ExpectSameDigits(Integer(1000 * below(e14, 10 * e14) + 500));
        ExpectSameDigits(Integer(10 * below(e16, 10 * e16) + 5));
        // And all nines: the carry runs out of the first digit.
        ExpectSameDigits(Integer(999999999999999500ull + rng() % 500));
    }
}

// The values whose scaling is one multiplication by 10^0 to 10^31 (about
// 10^-13 to 10^18: most factors and results), where the code rounds the
// product in integers: random ones, and those whose product meets each of
// its roundings' borders.
TEST(ToDecimalDigits, SameDigitsAsTheModelForOneStepScalings) {
    // Binary exponents whose first estimate scales by 10^p: e2 from -45 to 59.
    auto exponentsFor = [](int p) {
        std::vector<int> fields;
        for (int e2 = -60; e2 <= 70; ++e2)
            if (((e2 * 19728) >> 16) + 1 == 18 - p) fields.push_back(e2 + 16383);
        return fields;
    };
    std::mt19937_64 rng(23);
    for (int i = 0; i < 20000; ++i)
        ExpectSameDigits({rng() | 0x8000000000000000ull, int(16383 - 50 + rng() % 113), false});

    for (int p = 1; p < 32; ++p) {
        const TExact power = Powers().low[p];
        const std::vector<int> fields = exponentsFor(p);
        ASSERT_FALSE(fields.empty()) << p;
        // An odd c for which c * (the power's odd part) has 65 bits: the
        // product's rounding to 64 bits drops exactly a half.
        std::uint64_t odd = power.m;
        while ((odd & 1) == 0)
            odd >>= 1;
        const u128 lowest = ((u128(1) << 64) + odd - 1) / odd,
                   highest = ((u128(1) << 65) - 1) / odd;
        std::vector<std::uint64_t> ties;
        for (u128 c = lowest | 1; c <= highest && ties.size() < 20; c = c + 2)
            ties.push_back(static_cast<std::uint64_t>(c));
        for (int k = 0; k < 40 && highest > lowest + 2; ++k)
            ties.push_back(static_cast<std::uint64_t>(lowest + (u128(rng()) % (highest - lowest))) |
                           1);
        for (std::uint64_t c : ties) {
            if (BitLength(u128(c) * odd) != 65 || BitLength(u128(c)) > 64) continue;
            const std::uint64_t m = c << (64 - BitLength(u128(c)));
            for (int field : fields)
                for (std::uint64_t near : {m, m + 1, m - 1})
                    if (near >> 63) ExpectSameDigits({near, field, false});
        }
        // The smallest m whose product has 127 bits of ones at the top: its
        // rounding carries into a new power of two.
        const u128 topOnes = (u128(1) << 127) - (u128(1) << 62);
        const u128 m = (topOnes + power.m - 1) / power.m;
        if (m >> 63 && !(m >> 64) && m * power.m < (u128(1) << 127))
            for (int field : fields)
                ExpectSameDigits({static_cast<std::uint64_t>(m), field, false});
    }
}

} // namespace
