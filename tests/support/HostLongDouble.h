// Reference values from the C library, in a binary type with the extended
// exponent range and at least its 64 significand bits, so that every
// extended value is exactly a reference value and back: long double where it
// is the x87 format itself (x86) or IEEE quad (arm64, s390x); _Float128 with
// glibc's *f128 functions where long double is narrower (ppc64el's IBM
// double-double has 106 bits but only double's exponent range).
#pragma once

#include "ExactDecimal.h"
#include "base/Extended.h"

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zorvik::testing {

#if LDBL_MANT_DIG >= 64 && LDBL_MAX_EXP == 16384
using Reference = long double;
namespace ref {
inline Reference Ldexp(Reference v, int e) {
    return std::ldexp(v, e);
}
inline Reference Frexp(Reference v, int* e) {
    return std::frexp(v, e);
}
inline Reference Floor(Reference v) {
    return std::floor(v);
}
inline Reference Fabs(Reference v) {
    return std::fabs(v);
}
inline Reference Parse(const char* text) {
    return std::strtold(text, nullptr);
}
inline Reference Infinity() {
    return HUGE_VALL;
}
inline Reference NaN() {
    return std::nanl("");
}
inline void Print(char* text, std::size_t size, Reference v) {
    std::snprintf(text, size, "%La", v);
}
inline bool SignBit(Reference v) {
    return std::signbit(v);
}
} // namespace ref
#elif defined(__FLT128_MANT_DIG__) || defined(__FLOAT128__)
using Reference = _Float128;
namespace ref {
inline Reference Ldexp(Reference v, int e) {
    return ldexpf128(v, e);
}
inline Reference Frexp(Reference v, int* e) {
    return frexpf128(v, e);
}
inline Reference Floor(Reference v) {
    return floorf128(v);
}
inline Reference Fabs(Reference v) {
    return fabsf128(v);
}
inline Reference Parse(const char* text) {
    return strtof128(text, nullptr);
}
inline Reference Infinity() {
    return HUGE_VAL_F128;
}
inline Reference NaN() {
    return nanf128("");
}
inline void Print(char* text, std::size_t size, Reference v) {
    strfromf128(text, size, "%a", v);
}
inline bool SignBit(Reference v) {
    return copysignf128(1, v) < 0;
}
} // namespace ref
#else
// No binary type here holds every extended value: the texts are read by
// exact integer arithmetic instead, and values are described by their bits.
#define ZORVIK_EXACT_REFERENCE 1
#endif

#ifndef ZORVIK_EXACT_REFERENCE
namespace ref {
// Comparisons alone, which every floating type has.
inline bool IsNaN(Reference v) {
    return v != v;
}
inline bool IsInf(Reference v) {
    return !IsNaN(v) && Fabs(v) == Infinity();
}
} // namespace ref

// The extended value as a reference value: exact.
inline Reference ToReference(Extended v) {
    const ExtendedBits b = BitsOf(v);
    const int field = b.SignAndExponent & 0x7FFF;
    const bool negative = (b.SignAndExponent & 0x8000) != 0;
    Reference magnitude;
    if (field == 0x7FFF)
        magnitude = b.Significand == 0x8000000000000000ull ? ref::Infinity() : ref::NaN();
    else
        magnitude = ref::Ldexp(static_cast<Reference>(b.Significand),
                               (field == 0 ? 1 : field) - 16383 - 63);
    return negative ? -magnitude : magnitude;
}

namespace detail {
// |v| as significand * 2^exponentOfUlp with the fraction left over, at the
// extended format's precision (64 bits, or fewer in the subnormal range).
struct OnExtendedGrid {
    std::uint64_t Whole;
    Reference Fraction;
    int Field;
};
inline OnExtendedGrid Grid(Reference magnitude) {
    int e;
    ref::Frexp(magnitude, &e); // magnitude in [2^(e-1), 2^e)
    int field = e - 1 + 16383;
    if (field < 1) field = 0;
    const Reference scaled = ref::Ldexp(magnitude, 16383 + 63 - (field == 0 ? 1 : field));
    const Reference whole = ref::Floor(scaled);
    return {static_cast<std::uint64_t>(whole), scaled - whole, field};
}
} // namespace detail

// A reference value rounded to the extended format, to nearest, ties to even.
inline Extended FromReference(Reference v) {
    const unsigned sign = ref::SignBit(v) ? 0x8000 : 0;
    const auto make = [sign](int field, std::uint64_t significand) {
        return ExtendedFromBits(static_cast<std::uint16_t>(sign | static_cast<unsigned>(field)),
                                significand);
    };
    if (ref::IsNaN(v)) return make(0x7FFF, 0xC000000000000000ull);
    if (v == 0) return make(0, 0);
    if (ref::IsInf(v)) return make(0x7FFF, 0x8000000000000000ull);
    auto [whole, fraction, field] = detail::Grid(ref::Fabs(v));
    const Reference half = Reference(1) / 2;
    if (fraction > half || (fraction == half && (whole & 1) != 0)) {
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
// library's strtold where that is the extended format. A wider reference
// type rounds first, so there the two directed readings decide: the exact value
// lies between them, and the extended grid and its midpoints are all on the
// wider grid, so whichever reading is no midpoint rounds as the exact value.
inline Extended Nearest(const char* text) {
#if ZORVIK_HAVE_X87_EXTENDED
    return FromReference(ref::Parse(text));
#else
    const int mode = std::fegetround();
    std::fesetround(FE_DOWNWARD);
    const Reference down = ref::Parse(text);
    std::fesetround(FE_UPWARD);
    const Reference up = ref::Parse(text);
    std::fesetround(mode);
    if (down == up || ref::IsInf(down) || ref::IsInf(up)) return FromReference(ref::Parse(text));
    const bool downIsMidpoint = detail::Grid(ref::Fabs(down)).Fraction == Reference(1) / 2;
    return FromReference(downIsMidpoint ? up : down);
#endif
}
#else
inline Extended Nearest(const char* text) {
    return exact::Nearest(text);
}
#endif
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
    char value[64] = "";
#ifndef ZORVIK_EXACT_REFERENCE
    ref::Print(value, sizeof value, ToReference(v));
#endif
    char text[96];
    std::snprintf(text, sizeof text, "%s [%04X:%016llX]", value, b.SignAndExponent,
                  static_cast<unsigned long long>(b.Significand));
    return text;
}

} // namespace zorvik::testing
