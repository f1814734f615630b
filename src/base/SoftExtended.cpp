// The arithmetic of SoftExtended: unpack to a normalized significand and an
// unbounded exponent, compute exactly (or with a sticky bit standing for what
// was dropped), then round once and pack.
#include "base/SoftExtended.h"
#include "base/UInt128.h"

namespace zorvik {

namespace {

constexpr int kBias = 16383;
constexpr int kMaxField = 0x7FFF;
constexpr std::uint64_t kLeadingBit = 0x8000000000000000ull;
constexpr std::uint64_t kQuietBit = 0x4000000000000000ull;

enum class Kind { Zero, Finite, Infinite, NaN, Unsupported };

// A value taken apart. For Finite, Significand has its leading bit set and
// the value is Significand * 2^(Exponent - kBias - 63); Exponent may be below
// 1 for subnormal operands, which are normalized here.
struct Unpacked {
    Kind Class;
    bool Negative;
    int Exponent;
    std::uint64_t Significand;
};

Unpacked Unpack(SoftExtended v) {
    const ExtendedBits b = v.Bits();
    const bool negative = (b.SignAndExponent & 0x8000u) != 0;
    const int field = b.SignAndExponent & kMaxField;
    const std::uint64_t s = b.Significand;
    if (field == 0) {
        if (s == 0) return {Kind::Zero, negative, 0, 0};
        // Subnormals and pseudo-denormals (leading bit set) both scale as
        // exponent field 1.
        const int shift = std::countl_zero(s);
        return {Kind::Finite, negative, 1 - shift, s << shift};
    }
    if ((s & kLeadingBit) == 0) return {Kind::Unsupported, negative, field, s};
    if (field == kMaxField)
        return {s == kLeadingBit ? Kind::Infinite : Kind::NaN, negative, field, s};
    return {Kind::Finite, negative, field, s};
}

SoftExtended Pack(bool negative, int field, std::uint64_t significand) {
    return SoftExtended::FromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | field),
                                  significand);
}

SoftExtended Zero(bool negative) {
    return Pack(negative, 0, 0);
}

SoftExtended Infinity(bool negative) {
    return Pack(negative, kMaxField, kLeadingBit);
}

// The x87 unit's answer to an invalid operation: the negative quiet NaN
// with only the quiet bit set in its fraction.
SoftExtended DefaultNaN() {
    return Pack(true, kMaxField, kLeadingBit | kQuietBit);
}

// Rounds Significand.rest (rest being the binary fraction below the last
// bit, its lowest bit standing for anything dropped further down) to nearest,
// ties to even, at the 64th bit or at the subnormal position, and packs it.
SoftExtended RoundAndPack(bool negative, int exponent, std::uint64_t significand,
                          std::uint64_t rest) {
    if (exponent <= 0) {
        // Gradual underflow: shift down to exponent field 0 first, so that
        // the one rounding happens at the subnormal position.
        const int shift = 1 - exponent;
        if (shift > 64) return Zero(negative); // below half the smallest subnormal
        if (shift == 64) {
            rest = significand | (rest != 0 ? 1u : 0u);
            significand = 0;
        } else {
            rest = (significand << (64 - shift)) | (rest != 0 ? 1u : 0u);
            significand >>= shift;
        }
        if (rest > kLeadingBit || (rest == kLeadingBit && (significand & 1) != 0)) ++significand;
        // A carry into the leading bit makes it the smallest normal.
        return Pack(negative, (significand & kLeadingBit) != 0 ? 1 : 0, significand);
    }
    if (rest > kLeadingBit || (rest == kLeadingBit && (significand & 1) != 0)) {
        if (++significand == 0) {
            significand = kLeadingBit;
            ++exponent;
        }
    }
    if (exponent >= kMaxField) return Infinity(negative);
    return Pack(negative, exponent, significand);
}

// The result of an operation with a NaN or unsupported operand, by the x87
// unit's rules: unsupported operands are invalid whatever the other one is;
// a quiet NaN wins over a signalling one; of two alike, the larger
// significand wins; a signalling NaN comes back quiet.
SoftExtended PropagateNaN(const Unpacked& a, const Unpacked& b) {
    if (a.Class == Kind::Unsupported || b.Class == Kind::Unsupported) return DefaultNaN();
    const auto quiet = [](const Unpacked& u) {
        return Pack(u.Negative, kMaxField, u.Significand | kQuietBit);
    };
    if (a.Class != Kind::NaN) return quiet(b);
    if (b.Class != Kind::NaN) return quiet(a);
    const bool aQuiet = (a.Significand & kQuietBit) != 0;
    const bool bQuiet = (b.Significand & kQuietBit) != 0;
    if (aQuiet != bQuiet) return quiet(aQuiet ? a : b);
    if (a.Significand == b.Significand) return quiet(a.Negative ? b : a);
    return quiet(a.Significand > b.Significand ? a : b);
}

bool IsSpecial(const Unpacked& u) {
    return u.Class == Kind::NaN || u.Class == Kind::Unsupported;
}

} // namespace

namespace {

// a + b, or a - b: the NaN rules see b as it was given, unnegated.
SoftExtended Add(SoftExtended x, SoftExtended y, bool subtract) {
    Unpacked a = Unpack(x);
    Unpacked b = Unpack(y);
    if (IsSpecial(a) || IsSpecial(b)) return PropagateNaN(a, b);
    b.Negative = b.Negative != subtract;
    if (a.Class == Kind::Infinite || b.Class == Kind::Infinite) {
        if (a.Class == Kind::Infinite && b.Class == Kind::Infinite && a.Negative != b.Negative)
            return DefaultNaN();
        return Infinity(a.Class == Kind::Infinite ? a.Negative : b.Negative);
    }
    if (a.Class == Kind::Zero && b.Class == Kind::Zero) return Zero(a.Negative && b.Negative);
    if (b.Class == Kind::Zero) return RoundAndPack(a.Negative, a.Exponent, a.Significand, 0);
    if (a.Class == Kind::Zero) return RoundAndPack(b.Negative, b.Exponent, b.Significand, 0);

    // a is the larger in magnitude.
    if (b.Exponent > a.Exponent || (b.Exponent == a.Exponent && b.Significand > a.Significand)) {
        const Unpacked t = a;
        a = b;
        b = t;
    }
    // Both significands sit at bit 126 of 128, leaving a bit of headroom for
    // a carry; b is shifted down by the exponent difference and what falls
    // off the bottom is kept as a sticky bit.
    const UInt128 big = ShiftLeft({0, a.Significand}, 63);
    const int difference = a.Exponent - b.Exponent;
    UInt128 small = ShiftLeft({0, b.Significand}, 63);
    if (difference >= 128) {
        small = {0, 1};
    } else if (difference > 0) {
        const bool lost = !IsZero(ShiftLeft(small, 128 - difference));
        small = ShiftRight(small, difference) | UInt128{0, lost ? 1u : 0u};
    }
    UInt128 sum;
    if (a.Negative == b.Negative) {
        sum = big + small;
    } else {
        sum = big - small;
        if (IsZero(sum)) return Zero(false); // exact cancellation is +0 when rounding to nearest
    }
    // Normalize to bit 127, keeping the exponent of the leading bit.
    const int zeros = CountLeadingZeros(sum);
    sum = ShiftLeft(sum, zeros);
    return RoundAndPack(a.Negative, a.Exponent + 1 - zeros, sum.High, sum.Low);
}

} // namespace

SoftExtended operator+(SoftExtended a, SoftExtended b) {
    return Add(a, b, false);
}

SoftExtended operator-(SoftExtended a, SoftExtended b) {
    return Add(a, b, true);
}

SoftExtended operator*(SoftExtended x, SoftExtended y) {
    const Unpacked a = Unpack(x);
    const Unpacked b = Unpack(y);
    const bool negative = a.Negative != b.Negative;
    if (a.Class == Kind::Finite && b.Class == Kind::Finite) {
        const UInt128 p = Multiply(a.Significand, b.Significand);
        const std::uint64_t high = p.High, low = p.Low;
        if ((high & kLeadingBit) != 0)
            return RoundAndPack(negative, a.Exponent + b.Exponent - kBias + 1, high, low);
        return RoundAndPack(negative, a.Exponent + b.Exponent - kBias, (high << 1) | (low >> 63),
                            low << 1);
    }
    if (IsSpecial(a) || IsSpecial(b)) return PropagateNaN(a, b);
    if (a.Class == Kind::Infinite || b.Class == Kind::Infinite) {
        if (a.Class == Kind::Zero || b.Class == Kind::Zero) return DefaultNaN();
        return Infinity(negative);
    }
    return Zero(negative);
}

SoftExtended operator/(SoftExtended x, SoftExtended y) {
    const Unpacked a = Unpack(x);
    const Unpacked b = Unpack(y);
    const bool negative = a.Negative != b.Negative;
    if (a.Class == Kind::Finite && b.Class == Kind::Finite) {
        // The quotient of two significands in [2^63, 2^64), scaled to fall in
        // [2^63, 2^64) itself; the remainder says where the rest lies against
        // a half, which is all the rounding needs.
        const bool aBelow = a.Significand < b.Significand;
        const UInt128Division d =
            DivideStep(ShiftLeft({0, a.Significand}, aBelow ? 64 : 63), b.Significand);
        const std::uint64_t q = d.Quotient, r = d.Remainder;
        std::uint64_t rest = 0;
        if (r != 0) {
            const std::uint64_t complement = b.Significand - r; // r against b - r is 2r against b
            rest = r < complement ? 1 : r == complement ? kLeadingBit : kLeadingBit | 1;
        }
        return RoundAndPack(negative, a.Exponent - b.Exponent + kBias - (aBelow ? 1 : 0), q, rest);
    }
    if (IsSpecial(a) || IsSpecial(b)) return PropagateNaN(a, b);
    if (a.Class == Kind::Infinite)
        return b.Class == Kind::Infinite ? DefaultNaN() : Infinity(negative);
    if (b.Class == Kind::Zero) return a.Class == Kind::Zero ? DefaultNaN() : Infinity(negative);
    return Zero(negative); // 0 / x and x / inf
}

int SoftExtended::Compare(SoftExtended x, SoftExtended y) {
    const Unpacked a = Unpack(x);
    const Unpacked b = Unpack(y);
    if (IsSpecial(a) || IsSpecial(b)) return 2;
    // Zeros of either sign are equal.
    const int sa = a.Class == Kind::Zero ? 0 : a.Negative ? -1 : 1;
    const int sb = b.Class == Kind::Zero ? 0 : b.Negative ? -1 : 1;
    if (sa != sb) return sa < sb ? -1 : 1;
    if (sa == 0) return 0;
    // Same sign: compare magnitudes (infinity has the largest exponent).
    int magnitude = 0;
    if (a.Exponent != b.Exponent)
        magnitude = a.Exponent < b.Exponent ? -1 : 1;
    else if (a.Significand != b.Significand)
        magnitude = a.Significand < b.Significand ? -1 : 1;
    return sa < 0 ? -magnitude : magnitude;
}

std::int64_t RoundToInt64(SoftExtended v) {
    constexpr std::int64_t kIndefinite = INT64_MIN;
    const Unpacked u = Unpack(v);
    if (u.Class == Kind::Zero) return 0;
    if (u.Class != Kind::Finite) return kIndefinite;
    const int e = u.Exponent - kBias; // the value is in [2^e, 2^(e+1))
    if (e >= 63) return kIndefinite;  // -2^63 itself is the indefinite value too
    if (e < -1) return 0;             // below a half
    const int shift = 63 - e;         // 1..64
    std::uint64_t whole = shift == 64 ? 0 : u.Significand >> shift;
    const std::uint64_t rest = shift == 64 ? u.Significand : u.Significand << (64 - shift);
    if (rest > kLeadingBit || (rest == kLeadingBit && (whole & 1) != 0)) ++whole;
    if (whole > static_cast<std::uint64_t>(INT64_MAX)) return kIndefinite;
    const auto magnitude = static_cast<std::int64_t>(whole);
    return u.Negative ? -magnitude : magnitude;
}

} // namespace zorvik
