// The extended value nearest to a decimal text, worked out in exact integer
// arithmetic: for processors whose C library has no binary type with the
// extended range to read it with (armhf, armel: long double is double, and
// there is no _Float128). Slow and plain: the text's value as a fraction of
// two big integers, 67 quotient bits and a sticky bit, one rounding.
#pragma once

#include "WideUnsigned.h"
#include "base/Extended.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace zorvik::testing::exact {

// Non-negative integers of any size, little-endian in 32-bit words.
struct TBigInteger {
    std::vector<std::uint32_t> Words;

    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (std::uint32_t& w : Words) {
            const std::uint64_t p = std::uint64_t{w} * factor + carry;
            w = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
        if (carry != 0) Words.push_back(static_cast<std::uint32_t>(carry));
    }
    void Trim() {
        while (!Words.empty() && Words.back() == 0)
            Words.pop_back();
    }
    int Bits() const {
        if (Words.empty()) return 0;
        int top = 0;
        for (std::uint32_t w = Words.back(); w != 0; w >>= 1)
            ++top;
        return 32 * static_cast<int>(Words.size() - 1) + top;
    }
    TBigInteger Shifted(int bits) const {
        TBigInteger r;
        r.Words.assign(static_cast<std::size_t>(bits / 32), 0);
        std::uint32_t carry = 0;
        for (const std::uint32_t w : Words) {
            r.Words.push_back(bits % 32 == 0 ? w : (w << (bits % 32)) | carry);
            carry = bits % 32 == 0 ? 0 : w >> (32 - bits % 32);
        }
        r.Words.push_back(carry);
        r.Trim();
        return r;
    }
    friend bool operator<(const TBigInteger& a, const TBigInteger& b) {
        if (a.Words.size() != b.Words.size()) return a.Words.size() < b.Words.size();
        for (std::size_t i = a.Words.size(); i-- > 0;)
            if (a.Words[i] != b.Words[i]) return a.Words[i] < b.Words[i];
        return false;
    }
    void Subtract(const TBigInteger& b) { // *this >= b
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < Words.size(); ++i) {
            std::int64_t d =
                std::int64_t{Words[i]} - borrow - (i < b.Words.size() ? b.Words[i] : 0);
            borrow = d < 0 ? 1 : 0;
            Words[i] = static_cast<std::uint32_t>(d + (borrow << 32));
        }
        Trim();
    }
};

// a * b, for a of a few words (the text's digits).
inline TBigInteger Product(const TBigInteger& a, const TBigInteger& b) {
    TBigInteger r;
    r.Words.assign(a.Words.size() + b.Words.size(), 0);
    for (std::size_t i = 0; i < a.Words.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.Words.size(); ++j) {
            const std::uint64_t t = std::uint64_t{a.Words[i]} * b.Words[j] + r.Words[i + j] + carry;
            r.Words[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        r.Words[i + b.Words.size()] = static_cast<std::uint32_t>(carry);
    }
    r.Trim();
    return r;
}

// 10^k, kept: the tests ask for every power of the range, some many times.
inline const TBigInteger& PowerOfTen(int k) {
    static std::vector<TBigInteger> powers{TBigInteger{{1}}};
    while (static_cast<int>(powers.size()) <= k) {
        TBigInteger next = powers.back();
        next.MultiplyAdd(10, 0);
        powers.push_back(next);
    }
    return powers[static_cast<std::size_t>(k)];
}

// Long as one rounding told in order: read the digits, scale, round to 64 bits, pack.
inline Extended Nearest(const char* text) {
    const char* p = text;
    while (*p == ' ')
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    TBigInteger n;
    int exponent = 0;
    bool point = false;
    for (; (*p >= '0' && *p <= '9') || (*p == '.' && !point); ++p) {
        if (*p == '.') {
            point = true;
            continue;
        }
        n.MultiplyAdd(10, static_cast<std::uint32_t>(*p - '0'));
        if (point) --exponent;
    }
    if (*p == 'e' || *p == 'E') exponent += std::atoi(p + 1);
    n.Trim();
    const auto pack = [negative](int field, std::uint64_t significand) {
        return ExtendedFromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | field),
                                significand);
    };
    if (n.Words.empty()) return pack(0, 0);
    if (exponent > 5000) return pack(0x7FFF, 0x8000000000000000ull);
    if (exponent < -5000) return pack(0, 0);

    // value = numerator / denominator = q * 2^-s, q having 67 bits.
    TBigInteger numerator = exponent < 0 ? n : Product(n, PowerOfTen(exponent));
    TBigInteger denominator = exponent < 0 ? PowerOfTen(-exponent) : TBigInteger{{1}};
    const int s = 67 - (numerator.Bits() - denominator.Bits());
    if (s > 0) numerator = numerator.Shifted(s);
    if (s < 0) denominator = denominator.Shifted(-s);
    WideUnsigned q;
    for (int i = 67; i >= 0; --i) {
        const TBigInteger step = denominator.Shifted(i);
        if (!(numerator < step)) {
            numerator.Subtract(step);
            q = q | (WideUnsigned(1) << i);
        }
    }
    const bool sticky = !numerator.Words.empty();
    int length = 0;
    for (WideUnsigned t = q; t; t >>= 1)
        ++length;

    // Round at the 64th bit, or at the subnormal grid (2^-16445).
    const int e2 = length - 1 - s; // value in [2^e2, 2^(e2 + 1))
    const int drop = std::max(length - 64, s - 16445);
    if (drop > length) return pack(0, 0); // below half the smallest subnormal
    const WideUnsigned half = WideUnsigned(1) << (drop - 1);
    const WideUnsigned rest = q & ((WideUnsigned(1) << drop) - 1);
    WideUnsigned kept = q >> drop;
    if (rest > half || (rest == half && (sticky || (kept & 1)))) ++kept;
    int field = e2 + 16383;
    if (field < 1) // subnormal, or carried into the smallest normal
        return pack(kept >> 63 ? 1 : 0, static_cast<std::uint64_t>(kept));
    if (kept >> 64) {
        kept >>= 1;
        ++field;
    }
    if (field >= 0x7FFF) return pack(0x7FFF, 0x8000000000000000ull);
    return pack(field, static_cast<std::uint64_t>(kept));
}

} // namespace zorvik::testing::exact
