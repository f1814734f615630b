// WideUnsigned: an unsigned 128-bit integer with the ordinary operators,
// for the tests' exact models of the arithmetic, on processors with and
// without unsigned __int128 alike. Arithmetic is modulo 2^128 as the
// built-in type's is; division is plain binary long division, slow and
// obviously right, which is what a model wants.
#pragma once

#include "base/UInt128.h"

#include <compare>
#include <cstdint>

namespace zorvik::testing {

class WideUnsigned {
public:
    constexpr WideUnsigned() = default;
    constexpr WideUnsigned(std::uint64_t low) : low_(low) {} // NOLINT: implicit, as a built-in's
    constexpr WideUnsigned(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

    constexpr explicit operator std::uint64_t() const { return low_; }
    constexpr explicit operator bool() const { return (high_ | low_) != 0; }
    constexpr std::uint64_t High() const { return high_; }

    friend constexpr bool operator==(WideUnsigned, WideUnsigned) = default;
    friend constexpr std::strong_ordering operator<=>(WideUnsigned, WideUnsigned) = default;

    friend constexpr WideUnsigned operator+(WideUnsigned a, WideUnsigned b) {
        const UInt128 s = UInt128{a.high_, a.low_} + UInt128{b.high_, b.low_};
        return {s.High, s.Low};
    }
    friend constexpr WideUnsigned operator-(WideUnsigned a, WideUnsigned b) {
        const UInt128 s = UInt128{a.high_, a.low_} - UInt128{b.high_, b.low_};
        return {s.High, s.Low};
    }
    friend constexpr WideUnsigned operator*(WideUnsigned a, WideUnsigned b) {
        const UInt128 p = uint128_words::Multiply(a.low_, b.low_);
        return {p.High + a.high_ * b.low_ + a.low_ * b.high_, p.Low};
    }
    friend constexpr WideUnsigned operator&(WideUnsigned a, WideUnsigned b) {
        return {a.high_ & b.high_, a.low_ & b.low_};
    }
    friend constexpr WideUnsigned operator|(WideUnsigned a, WideUnsigned b) {
        return {a.high_ | b.high_, a.low_ | b.low_};
    }
    // Shifts of 128 bits or more give zero here (the built-in leaves them
    // undefined).
    friend constexpr WideUnsigned operator<<(WideUnsigned a, int n) {
        if (n >= 128) return {};
        const UInt128 s = ShiftLeft({a.high_, a.low_}, n);
        return {s.High, s.Low};
    }
    friend constexpr WideUnsigned operator>>(WideUnsigned a, int n) {
        if (n >= 128) return {};
        const UInt128 s = ShiftRight({a.high_, a.low_}, n);
        return {s.High, s.Low};
    }
    friend constexpr WideUnsigned operator/(WideUnsigned a, WideUnsigned b) {
        WideUnsigned q, r;
        DivMod(a, b, q, r);
        return q;
    }
    friend constexpr WideUnsigned operator%(WideUnsigned a, WideUnsigned b) {
        WideUnsigned q, r;
        DivMod(a, b, q, r);
        return r;
    }

    constexpr WideUnsigned& operator<<=(int n) { return *this = *this << n; }
    constexpr WideUnsigned& operator>>=(int n) { return *this = *this >> n; }
    constexpr WideUnsigned& operator++() { return *this = *this + 1; }

private:
    static constexpr void DivMod(WideUnsigned a, WideUnsigned b, WideUnsigned& quotient,
                                 WideUnsigned& remainder) {
        for (int i = 127; i >= 0; --i) {
            remainder = (remainder << 1) | ((a >> i) & 1);
            quotient <<= 1;
            if (remainder >= b) {
                remainder = remainder - b;
                quotient = quotient | 1;
            }
        }
    }

    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

} // namespace zorvik::testing
