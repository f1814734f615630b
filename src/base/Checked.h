// Checked integers and fixed-bound arrays: every index is tested against the
// array's bounds, every store into a 16-bit variable against 0..65535, and
// 32-bit integer arithmetic against overflow, with the program's error texts.
#pragma once

#include "base/Errors.h"

#include <array>
#include <cstdint>

namespace zorvik {

// Stores v into a 16-bit unsigned variable, or raises "Range check error".
inline std::uint16_t ToWord(long long v) {
    if (v < 0 || v > 65535) RaiseRangeError();
    return static_cast<std::uint16_t>(v);
}

// Raises "Range check error" unless lo <= v <= hi; returns v.
inline long long CheckRange(long long v, long long lo, long long hi) {
    if (v < lo || v > hi) RaiseRangeError();
    return v;
}

// 32-bit signed arithmetic that raises "Integer overflow".
inline std::int32_t CheckedAdd(std::int32_t a, std::int32_t b) {
    std::int32_t r;
    if (__builtin_add_overflow(a, b, &r)) RaiseIntOverflow();
    return r;
}
inline std::int32_t CheckedSub(std::int32_t a, std::int32_t b) {
    std::int32_t r;
    if (__builtin_sub_overflow(a, b, &r)) RaiseIntOverflow();
    return r;
}
inline std::int32_t CheckedMul(std::int32_t a, std::int32_t b) {
    std::int32_t r;
    if (__builtin_mul_overflow(a, b, &r)) RaiseIntOverflow();
    return r;
}

// An array indexed Lo..Hi inclusive; every access is range checked.
template <typename T, long long Lo, long long Hi> class CheckedArray {
public:
    static constexpr long long Low = Lo;
    static constexpr long long High = Hi;

    T& operator[](long long i) { return items_[Index(i)]; }
    const T& operator[](long long i) const { return items_[Index(i)]; }
    // Back to the zeroed, empty state of static storage.
    void Reset() { items_.fill(T{}); }

private:
    static std::size_t Index(long long i) {
        return static_cast<std::size_t>(CheckRange(i, Lo, Hi) - Lo);
    }
    std::array<T, static_cast<std::size_t>(Hi - Lo + 1)> items_{};
};

} // namespace zorvik
