// Reference values from the C library, whatever its long double is: the
// x87 format itself (x86) or IEEE quad (arm64), both with the extended
// exponent range and at least its 64 significand bits, so every extended
// value is exactly a long double and back.
#pragma once

#include "Extended.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

static_assert(LDBL_MANT_DIG >= 64 && LDBL_MAX_EXP == 16384,
              "reference values need a long double that holds every extended value");

namespace zorvik::testing {

// The extended value as a long double: exact.
inline long double ToLongDouble(Extended v) {
    const ExtendedBits b = BitsOf(v);
    const int field = b.SignAndExponent & 0x7FFF;
    const bool negative = (b.SignAndExponent & 0x8000) != 0;
    long double magnitude;
    if (field == 0x7FFF)
        magnitude = b.Significand == 0x8000000000000000ull ? HUGE_VALL : std::nanl("");
    else
        magnitude = std::ldexp(static_cast<long double>(b.Significand),
                               (field == 0 ? 1 : field) - 16383 - 63);
    return negative ? -magnitude : magnitude;
}

namespace detail {
// |v| as significand * 2^exponentOfUlp with the fraction left over, at the
// extended format's precision (64 bits, or fewer in the subnormal range).
struct OnExtendedGrid {
    std::uint64_t Whole;
    long double Fraction;
    int Field;
};
inline OnExtendedGrid Grid(long double magnitude) {
    int e;
    std::frexp(magnitude, &e); // magnitude in [2^(e-1), 2^e)
    int field = e - 1 + 16383;
    if (field < 1) field = 0;
    const long double scaled = std::ldexp(magnitude, 16383 + 63 - (field == 0 ? 1 : field));
    const long double whole = std::floor(scaled);
    return {static_cast<std::uint64_t>(whole), scaled - whole, field};
}
} // namespace detail

// A long double rounded to the extended format, to nearest, ties to even.
inline Extended FromLongDouble(long double v) {
    const unsigned sign = std::signbit(v) ? 0x8000 : 0;
    const auto make = [sign](int field, std::uint64_t significand) {
        return ExtendedFromBits(static_cast<std::uint16_t>(sign | static_cast<unsigned>(field)),
                                significand);
    };
    if (std::isnan(v)) return make(0x7FFF, 0xC000000000000000ull);
    if (v == 0) return make(0, 0);
    if (std::isinf(v)) return make(0x7FFF, 0x8000000000000000ull);
    auto [whole, fraction, field] = detail::Grid(std::fabs(v));
    if (fraction > 0.5L || (fraction == 0.5L && (whole & 1) != 0)) {
        if (++whole == 0) {
            whole = 0x8000000000000000ull;
            ++field;
        }
        if (field == 0 && (whole >> 63) != 0) field = 1;
    }
    if (field >= 0x7FFF) return make(0x7FFF, 0x8000000000000000ull);
    return make(field, whole);
}

// The extended value nearest to a decimal text, ties to even: the C
// library's strtold where that is the extended format. A wider long double
// rounds first, so there the two directed readings decide: the exact value
// lies between them, and the extended grid and its midpoints are all on the
// wider grid, so whichever reading is no midpoint rounds as the exact value.
inline Extended Nearest(const char* text) {
#if ZORVIK_HAVE_X87_EXTENDED
    return FromLongDouble(std::strtold(text, nullptr));
#else
    const int mode = std::fegetround();
    std::fesetround(FE_DOWNWARD);
    const long double down = std::strtold(text, nullptr);
    std::fesetround(FE_UPWARD);
    const long double up = std::strtold(text, nullptr);
    std::fesetround(mode);
    if (down == up || std::isinf(down) || std::isinf(up))
        return FromLongDouble(std::strtold(text, nullptr));
    const bool downIsMidpoint = detail::Grid(std::fabs(down)).Fraction == 0.5L;
    return FromLongDouble(downIsMidpoint ? up : down);
#endif
}
inline Extended Nearest(const std::string& text) {
    return Nearest(text.c_str());
}

inline bool SameBits(Extended a, Extended b) {
    const ExtendedBits x = BitsOf(a), y = BitsOf(b);
    return x.Significand == y.Significand && x.SignAndExponent == y.SignAndExponent;
}

// The value in hexadecimal and as raw fields, for failure messages.
inline std::string Describe(Extended v) {
    const ExtendedBits b = BitsOf(v);
    char text[96];
    std::snprintf(text, sizeof text, "%La [%04X:%016llX]", ToLongDouble(v), b.SignAndExponent,
                  static_cast<unsigned long long>(b.Significand));
    return text;
}

} // namespace zorvik::testing
