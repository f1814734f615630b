// SoftExtended: the x87 80-bit extended format computed in integer
// arithmetic, for processors whose long double is something else.
//
// The format: a sign, a 15-bit biased exponent and a 64-bit significand whose
// leading bit is explicit. Every operation rounds once, to nearest with ties
// to even, at the 64th bit or, for tiny results, at the subnormal position,
// exactly as the x87 unit does with its default control word. Operands the
// x87 unit rejects as unsupported (a nonzero exponent with the leading bit
// clear: unnormals, pseudo-infinities, pseudo-NaNs) give its default NaN, and
// NaN operands propagate as they do there. No flags are kept: the checked
// operations in Extended.h raise the program's faults from the operands and
// the result, on this type as on long double.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

namespace zorvik {

// An extended value's two fields, as the x87 format stores them.
struct ExtendedBits {
    std::uint64_t Significand = 0;     // explicit leading bit included
    std::uint16_t SignAndExponent = 0; // sign bit 15, biased exponent 14..0
};

class SoftExtended {
public:
    constexpr SoftExtended() = default;
    // Integers convert exactly, as the x87 unit loads them.
    template <class I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
    constexpr SoftExtended(I value) { // NOLINT: implicit, as long double's is
        if constexpr (std::is_signed_v<I>) {
            const bool negative = value < 0;
            const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value)
                                                     : static_cast<std::uint64_t>(value);
            *this = FromUnsigned(magnitude, negative);
        } else {
            *this = FromUnsigned(static_cast<std::uint64_t>(value), false);
        }
    }

    static constexpr SoftExtended FromBits(std::uint16_t signAndExponent,
                                           std::uint64_t significand) {
        SoftExtended v;
        v.significand_ = significand;
        v.signAndExponent_ = signAndExponent;
        return v;
    }
    constexpr ExtendedBits Bits() const { return {significand_, signAndExponent_}; }

    constexpr SoftExtended operator-() const {
        return FromBits(static_cast<std::uint16_t>(signAndExponent_ ^ 0x8000u), significand_);
    }

    friend SoftExtended operator+(SoftExtended a, SoftExtended b);
    friend SoftExtended operator-(SoftExtended a, SoftExtended b);
    friend SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend SoftExtended operator/(SoftExtended a, SoftExtended b);
    SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
    SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
    SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
    SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

    // Ordered comparisons: any NaN or unsupported operand is unordered, so
    // only != holds.
    friend bool operator==(SoftExtended a, SoftExtended b) { return Compare(a, b) == 0; }
    friend bool operator!=(SoftExtended a, SoftExtended b) { return Compare(a, b) != 0; }
    friend bool operator<(SoftExtended a, SoftExtended b) { return Compare(a, b) == -1; }
    friend bool operator>(SoftExtended a, SoftExtended b) { return Compare(a, b) == 1; }
    friend bool operator<=(SoftExtended a, SoftExtended b) {
        const int c = Compare(a, b);
        return c == -1 || c == 0;
    }
    friend bool operator>=(SoftExtended a, SoftExtended b) {
        const int c = Compare(a, b);
        return c == 1 || c == 0;
    }

private:
    static constexpr SoftExtended FromUnsigned(std::uint64_t magnitude, bool negative) {
        const std::uint16_t sign = negative ? 0x8000 : 0;
        if (magnitude == 0) return FromBits(sign, 0); // 0 - 0 is +0 on the x87 too
        const int shift = std::countl_zero(magnitude);
        return FromBits(static_cast<std::uint16_t>(sign | (16383 + 63 - shift)),
                        magnitude << shift);
    }
    // -1, 0, 1 for less, equal, greater; 2 for unordered.
    static int Compare(SoftExtended a, SoftExtended b);

    std::uint64_t significand_ = 0;
    std::uint16_t signAndExponent_ = 0;
};

inline ExtendedBits BitsOf(SoftExtended v) {
    return v.Bits();
}

// The classification the program needs. IsNaN holds for every operand the
// x87 unit's comparisons treat as unordered: NaNs and unsupported encodings.
inline bool IsNaN(SoftExtended v) {
    const ExtendedBits b = v.Bits();
    const unsigned field = b.SignAndExponent & 0x7FFFu;
    if (field == 0) return false;
    if ((b.Significand >> 63) == 0) return true; // unsupported
    return field == 0x7FFF && b.Significand != 0x8000000000000000ull;
}
inline bool IsInf(SoftExtended v) {
    const ExtendedBits b = v.Bits();
    return (b.SignAndExponent & 0x7FFFu) == 0x7FFF && b.Significand == 0x8000000000000000ull;
}
inline bool SignBit(SoftExtended v) {
    return (v.Bits().SignAndExponent & 0x8000u) != 0;
}
inline SoftExtended Abs(SoftExtended v) {
    const ExtendedBits b = v.Bits();
    return SoftExtended::FromBits(static_cast<std::uint16_t>(b.SignAndExponent & 0x7FFFu),
                                  b.Significand);
}

inline SoftExtended CopySign(SoftExtended magnitude, SoftExtended sign) {
    const ExtendedBits m = magnitude.Bits();
    const auto s = static_cast<std::uint16_t>(sign.Bits().SignAndExponent & 0x8000u);
    return SoftExtended::FromBits(static_cast<std::uint16_t>((m.SignAndExponent & 0x7FFFu) | s),
                                  m.Significand);
}

// Rounded to the nearest integer, ties to even; NaNs, infinities and values
// outside the int64 range give INT64_MIN, the x87 unit's "integer indefinite".
std::int64_t RoundToInt64(SoftExtended v);

} // namespace zorvik
