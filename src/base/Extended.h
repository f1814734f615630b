// Extended: the program's 80-bit extended arithmetic, with its floating-point
// faults, the same digit for digit on every processor.
//
// Where long double is the x87 extended format (x86-64, i386) Extended is
// long double and the FPU rounds each operation to 64 significant bits, to
// nearest, ties to even. Everywhere else, or when ZORVIK_SOFT_EXTENDED is
// defined, Extended is SoftExtended, which computes the same format with the
// same rounding in integer arithmetic. Callers use only what is declared
// here (operators, comparisons, integer conversions, the functions below),
// so they cannot tell which one they run on.
//
// Division by zero, zero divided by zero and overflow are not left to silent
// infinities: the checked operations raise them with the program's texts.
// Underflow and inexact results raise nothing.
#pragma once

#include "base/Errors.h"
#include "base/SoftExtended.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define ZORVIK_HAVE_X87_EXTENDED 1
#else
#define ZORVIK_HAVE_X87_EXTENDED 0
#endif

#if ZORVIK_HAVE_X87_EXTENDED && !defined(ZORVIK_SOFT_EXTENDED)
#define ZORVIK_EXTENDED_IS_X87 1
// Code built on Extended lives in this inline namespace, so a program cannot
// link pieces built for the two kinds together by mistake, and a benchmark
// can hold both on purpose.
#define ZORVIK_EXTENDED_ABI x87_extended
#else
#define ZORVIK_EXTENDED_IS_X87 0
#define ZORVIK_EXTENDED_ABI soft_extended
#endif

namespace zorvik {

#if ZORVIK_HAVE_X87_EXTENDED

// The x87 format has 10 meaningful bytes: significand, then sign and exponent.
struct X87Layout {
    std::uint64_t Significand;
    std::uint16_t SignAndExponent;
    std::uint16_t Padding[(sizeof(long double) - 10) / 2];
};
static_assert(sizeof(X87Layout) == sizeof(long double));

constexpr long double X87FromBits(std::uint16_t signAndExponent, std::uint64_t significand) {
    return std::bit_cast<long double>(X87Layout{significand, signAndExponent, {}});
}

inline ExtendedBits BitsOf(long double v) {
    ExtendedBits b;
    std::memcpy(&b.Significand, &v, sizeof b.Significand);
    std::memcpy(&b.SignAndExponent, reinterpret_cast<const unsigned char*>(&v) + 8,
                sizeof b.SignAndExponent);
    return b;
}

// The FPU's own comparisons treat unsupported encodings as unordered, so
// std::isnan counts them as NaN, as SoftExtended's IsNaN does.
inline bool IsNaN(long double v) {
    return std::isnan(v);
}
inline bool IsInf(long double v) {
    return std::isinf(v);
}
// From the bits, as the number forms always read it: no FPU round trip.
inline bool SignBit(long double v) {
    return (BitsOf(v).SignAndExponent & 0x8000u) != 0;
}
inline long double Abs(long double v) {
    return std::fabs(v);
}
// The FPU's own sign copy keeps a value in its registers where reading its
// bits would send it through memory.
inline long double CopySign(long double magnitude, long double sign) {
    return std::copysign(magnitude, sign);
}

// Rounds to the nearest integer, ties to even (the FPU's rounding mode),
// without switching the FPU's control word as a C++ conversion would.
inline std::int64_t RoundToInt64(long double v) {
    long long r;
    __asm__("fistpll %0" : "=m"(r) : "t"(v) : "st");
    return r;
}

long double CheckedDivide(long double a, long double b);

#endif

// a / b, raising "Floating point division by zero" for x/0 and
// "Invalid floating point operation" for 0/0 (or any NaN result), and
// "Floating point overflow" when a finite quotient leaves the range.
SoftExtended CheckedDivide(SoftExtended a, SoftExtended b);

// a * b, raising "Floating point overflow" when the product leaves the range
// and "Invalid floating point operation" for a NaN result. Inline, as every
// conversion multiplies once and a long double passed to a function goes
// through memory (reading it back right after the store stalls): a finite
// product had neither a NaN nor an infinity for an operand, so only a product
// that is not finite is looked at further, out of line.
#if ZORVIK_HAVE_X87_EXTENDED
long double NotFiniteProduct(long double a, long double b);
inline long double CheckedMultiply(long double a, long double b) {
    const long double p = a * b;
    return std::isfinite(p) ? p : NotFiniteProduct(a, b);
}
#endif
SoftExtended NotFiniteProduct(SoftExtended a, SoftExtended b);
inline SoftExtended CheckedMultiply(SoftExtended a, SoftExtended b) {
    const SoftExtended p = a * b;
    return !IsNaN(p) && !IsInf(p) ? p : NotFiniteProduct(a, b);
}

#if ZORVIK_EXTENDED_IS_X87
using Extended = long double;
constexpr Extended ExtendedFromBits(std::uint16_t signAndExponent, std::uint64_t significand) {
    return X87FromBits(signAndExponent, significand);
}
#else
using Extended = SoftExtended;
constexpr Extended ExtendedFromBits(std::uint16_t signAndExponent, std::uint64_t significand) {
    return SoftExtended::FromBits(signAndExponent, significand);
}
#endif

// The ends of the range.
inline constexpr Extended kExtendedMax = ExtendedFromBits(0x7FFE, 0xFFFFFFFFFFFFFFFFull);
inline constexpr Extended kExtendedMinNormal = ExtendedFromBits(0x0001, 0x8000000000000000ull);
inline constexpr Extended kExtendedInfinity = ExtendedFromBits(0x7FFF, 0x8000000000000000ull);

} // namespace zorvik
