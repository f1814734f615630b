// Runs every operation of the extended arithmetic on the x87 unit and on
// SoftExtended with the same operand bits, and describes the first place the
// two differ: result bits, comparison outcome, or which fault was raised.
// Shared by the comparison test and its fuzz target. x86 only.
#pragma once

#include "base/Extended.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#if !ZORVIK_HAVE_X87_EXTENDED
#error "the comparison needs the x87 unit"
#endif

namespace zorvik::testing {

// Keeps the compiler from folding x87 operations on known operands: its own
// folding need not treat NaNs and unsupported encodings as the unit does.
inline long double OnTheUnit(long double v) {
    __asm__ volatile("" : "+m"(v));
    return v;
}

inline std::string Hex(ExtendedBits b) {
    char text[32];
    std::snprintf(text, sizeof text, "%04X:%016llX", b.SignAndExponent,
                  static_cast<unsigned long long>(b.Significand));
    return text;
}

inline bool operator==(ExtendedBits a, ExtendedBits b) {
    return a.SignAndExponent == b.SignAndExponent && a.Significand == b.Significand;
}

// A checked operation's result: its bits, or the fault's class and text.
template <class Op> std::string Outcome(Op op) {
    try {
        return Hex(BitsOf(op()));
    } catch (const Exception& e) {
        return std::string(e.ClassName()) + " " + e.Message();
    }
}

// "" when the two kinds agree on every operation for (a, b), else what differs.
// Long for its two tables of operations, each compared in both kinds.
inline std::string CompareOperations(ExtendedBits a, ExtendedBits b) {
    const long double xa = OnTheUnit(X87FromBits(a.SignAndExponent, a.Significand));
    const long double xb = OnTheUnit(X87FromBits(b.SignAndExponent, b.Significand));
    const SoftExtended sa = SoftExtended::FromBits(a.SignAndExponent, a.Significand);
    const SoftExtended sb = SoftExtended::FromBits(b.SignAndExponent, b.Significand);
    const std::string operands = " of " + Hex(a) + ", " + Hex(b);

    const struct {
        const char* name;
        long double x87;
        SoftExtended soft;
    } values[] = {
        {"a + b", xa + xb, sa + sb},
        {"a - b", xa - xb, sa - sb},
        {"a * b", xa * xb, sa * sb},
        {"a / b", xa / xb, sa / sb},
        {"-a", -xa, -sa},
        {"Abs(a)", Abs(xa), Abs(sa)},
        {"CopySign(a, b)", CopySign(xa, xb), CopySign(sa, sb)},
    };
    for (const auto& v : values) {
        if (!(BitsOf(v.x87) == BitsOf(v.soft)))
            return std::string(v.name) + operands + ": x87 " + Hex(BitsOf(v.x87)) + ", soft " +
                   Hex(BitsOf(v.soft));
    }

    const struct {
        const char* name;
        bool x87, soft;
    } truths[] = {
        {"a == b", xa == xb, sa == sb},     {"a != b", xa != xb, sa != sb},
        {"a < b", xa < xb, sa < sb},        {"a <= b", xa <= xb, sa <= sb},
        {"a > b", xa > xb, sa > sb},        {"a >= b", xa >= xb, sa >= sb},
        {"a == 0", xa == 0, sa == 0},       {"IsNaN(a)", IsNaN(xa), IsNaN(sa)},
        {"IsInf(a)", IsInf(xa), IsInf(sa)}, {"SignBit(a)", SignBit(xa), SignBit(sa)},
    };
    for (const auto& t : truths) {
        if (t.x87 != t.soft)
            return std::string(t.name) + operands + ": x87 " + (t.x87 ? "true" : "false");
    }

    if (RoundToInt64(xa) != RoundToInt64(sa))
        return "RoundToInt64" + operands + ": x87 " + std::to_string(RoundToInt64(xa)) + ", soft " +
               std::to_string(RoundToInt64(sa));

    const struct {
        const char* name;
        std::string x87, soft;
    } checked[] = {
        {"CheckedMultiply", Outcome([&] { return CheckedMultiply(xa, xb); }),
         Outcome([&] { return CheckedMultiply(sa, sb); })},
        {"CheckedDivide", Outcome([&] { return CheckedDivide(xa, xb); }),
         Outcome([&] { return CheckedDivide(sa, sb); })},
    };
    for (const auto& c : checked) {
        if (c.x87 != c.soft)
            return std::string(c.name) + operands + ": x87 " + c.x87 + ", soft " + c.soft;
    }

    // Integers taken from the operand bits convert exactly on both.
    const auto i = static_cast<std::int64_t>(a.Significand);
    const std::uint64_t u = b.Significand;
    const auto k = static_cast<std::int32_t>(a.Significand >> 17);
    const struct {
        const char* name;
        long double x87;
        SoftExtended soft;
    } conversions[] = {
        {"Extended(int64)", static_cast<long double>(i), SoftExtended(i)},
        {"Extended(uint64)", static_cast<long double>(u), SoftExtended(u)},
        {"Extended(int32)", static_cast<long double>(k), SoftExtended(k)},
    };
    for (const auto& c : conversions) {
        if (!(BitsOf(c.x87) == BitsOf(c.soft)))
            return std::string(c.name) + operands + ": x87 " + Hex(BitsOf(c.x87)) + ", soft " +
                   Hex(BitsOf(c.soft));
    }
    return "";
}

// Operands from the whole range, shaped by a source of random words (a
// random engine in the test, the fuzzer's bytes in the fuzz target).
// Long for its switch, one case a shape of operand.
template <class Next>
ExtendedBits ShapedOperand(Next& next, const std::vector<ExtendedBits>& factors) {
    constexpr std::uint64_t kLeading = 0x8000000000000000ull;
    const std::uint64_t shape = next();
    const std::uint64_t bits = next();
    const auto sign = static_cast<std::uint16_t>(shape & 0x8000u);
    const auto with = [sign](unsigned field, std::uint64_t significand) {
        return ExtendedBits{significand, static_cast<std::uint16_t>(sign | field)};
    };
    const unsigned pick = static_cast<unsigned>(shape >> 16);
    switch ((shape >> 8) % 12) {
    case 0: // any 80 bits at all
        return {bits, static_cast<std::uint16_t>(shape)};
    case 1: // a normal anywhere in the range
        return with(1 + pick % 0x7FFE, bits | kLeading);
    case 2: // a subnormal of any size
        return with(0, (bits & ~kLeading) >> (pick % 64));
    case 3: // near overflow
        return with(0x7FFE - pick % 80, bits | kLeading);
    case 4: // near the subnormal range, where products and quotients underflow
        return with(1 + pick % 80, bits | kLeading);
    case 5: // around 1
        return with(16383 - 70 + pick % 140, bits | kLeading);
    case 6: { // the encodings that are no ordinary number
        const std::uint64_t payload = bits & 0x3FFFFFFFFFFFFFFFull;
        switch (pick % 10) {
        case 0:
            return with(0, 0); // zero
        case 1:
            return with(0x7FFF, kLeading); // infinity
        case 2:
            return with(0x7FFF, kLeading | 0x4000000000000000ull | payload); // quiet NaN
        case 3:
            return with(0x7FFF, kLeading | (payload | 1)); // signalling NaN
        case 4:
            return with(0x7FFF, 0xC000000000000000ull); // the default NaN
        case 5:
            return with(1 + pick % 0x7FFE, bits & ~kLeading); // unnormal
        case 6:
            return with(0x7FFF, 0); // pseudo-infinity
        case 7:
            return with(0x7FFF, bits & ~kLeading); // pseudo-NaN
        case 8:
            return with(0, bits | kLeading); // pseudo-denormal
        default:
            return with(1 + pick % 0x7FFE, 0); // unnormal zero
        }
    }
    case 7: { // a multiple of a half around the int64 range: rounding ties
        const unsigned field = 16383 - 2 + pick % 68;
        return with(field, bits | kLeading);
    }
    case 8: // few significant bits: exact products and sums, ties
        return with(1 + pick % 0x7FFE, (bits | kLeading) & ~((1ull << (pick % 64)) - 1));
    case 9: // all ones or all zeros below the leading bit
        return with(1 + pick % 0x7FFE, (pick & 1) != 0 ? ~0ull : kLeading);
    case 10:
        if (!factors.empty()) return factors[static_cast<std::size_t>(bits % factors.size())];
        return with(16383, bits | kLeading);
    default: // a small integer
        return BitsOf(SoftExtended(static_cast<std::int64_t>(bits) >> (pick % 64)));
    }
}

// A pair of operands, often related so that results land on exact ties,
// cancel, or fall into the subnormal range.
template <class Next>
std::pair<ExtendedBits, ExtendedBits> ShapedPair(Next& next,
                                                 const std::vector<ExtendedBits>& factors) {
    constexpr std::uint64_t kLeading = 0x8000000000000000ull;
    ExtendedBits a = ShapedOperand(next, factors);
    const std::uint64_t how = next();
    const std::uint64_t r = next();
    const auto field = [](ExtendedBits v) { return static_cast<int>(v.SignAndExponent & 0x7FFF); };
    const auto place = [](ExtendedBits v, int f) {
        v.SignAndExponent = static_cast<std::uint16_t>((v.SignAndExponent & 0x8000) | (f & 0x7FFF));
        return v;
    };
    const int spread = static_cast<int>((how >> 8) % 200) - 100;
    switch (how % 8) {
    case 0: { // odd 33-bit times odd 32-bit significands: a 65-bit product is an exact tie
        const std::uint64_t m1 = (r | 1 | (1ull << 32)) & 0x1FFFFFFFFull;
        const std::uint64_t m2 = ((r >> 32) | 1 | (1ull << 31)) & 0xFFFFFFFFull;
        ExtendedBits x{m1 << 31, static_cast<std::uint16_t>(a.SignAndExponent & 0x8000)};
        ExtendedBits y{m2 << 32, static_cast<std::uint16_t>(how & 0x8000)};
        const int fx = 1 + static_cast<int>((how >> 20) % 0x7FFE);
        const int fy = 16383 + 16383 - fx + spread; // lands near 1, or off either end
        return {place(x, fx), place(y, fy < 1 ? 1 : fy > 0x7FFE ? 0x7FFE : fy)};
    }
    case 1: { // half a unit in the last place of a, or near it: ties and sticky bits in sums
        const int f = field(a) - 63 - 1 + static_cast<int>((how >> 8) % 5) - 2;
        ExtendedBits b{(how & 0x10000) != 0 ? kLeading : (r | kLeading),
                       static_cast<std::uint16_t>(how & 0x8000)};
        return {a, place(b, f < 1 ? 1 : f)};
    }
    case 2: // the same value, or its negation: exact cancellation
        return {a, ExtendedBits{a.Significand,
                                static_cast<std::uint16_t>(a.SignAndExponent ^ (how & 0x8000))}};
    case 3: { // the last bits differ: cancellation down to a few bits
        ExtendedBits b = a;
        b.Significand ^= r & 0xFF;
        b.SignAndExponent ^= 0x8000;
        return {a, b};
    }
    case 4: { // a power of two that takes the quotient or product across the range ends
        const int f =
            16383 + spread + static_cast<int>((how >> 24) % 3) * (field(a) > 16383 ? 1 : -1) * 8000;
        return {a, place(ExtendedBits{kLeading, static_cast<std::uint16_t>(how & 0x8000)},
                         f < 1        ? 1
                         : f > 0x7FFE ? 0x7FFE
                                      : f)};
    }
    case 5: { // exponents whose sum or difference lands near the subnormal range
        ExtendedBits b = ShapedOperand(next, factors);
        const int target = (how & 0x100) != 0 ? field(a) + 16383 - 1 - spread / 2  // quotient
                                              : 16383 + 1 - field(a) + spread / 2; // product
        if (target >= 1 && target <= 0x7FFE && (b.Significand & kLeading) != 0)
            b = place(b, target);
        return {a, b};
    }
    default:
        return {a, ShapedOperand(next, factors)};
    }
}

} // namespace zorvik::testing
