// Writing number texts: the decimal digits of an extended value and the two
// output forms built from them.
//
// The digits come from one fixed procedure (scale by a table power of ten,
// round to an 18-digit integer, then round that integer to the precision
// wanted), so the same value always shows the same digits.
#include "base/UInt128.h"
#include "numbers/EighteenDigits.h"
#include "numbers/NumberForms.h"
#include "numbers/NumberFormsShared.h"

#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace zorvik {
inline namespace ZORVIK_EXTENDED_ABI {

using namespace number_forms;

namespace {

// ToDecimalDigits without the heap: digits land in a fixed buffer.
struct RawDigits {
    char Digits[24]; // 18 digits at most
    int Count = 0;   // 0: the value shows as zero
    int Scale = 0;
    bool IsNegative = false;
};

constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324"
                               "25262728293031323334353637383940414243444546474849"
                               "50515253545556575859606162636465666768697071727374"
                               "75767778798081828384858687888990919293949596979899";

// Writes the `count` decimal digits of n (n < 10^count, count <= 9).
inline void WriteSmall(std::uint32_t n, int count, char* out) {
    char* at = out + count;
    while (at - out >= 2) {
        at -= 2;
        std::memcpy(at, kDigitPairs + 2 * (n % 100), 2);
        n /= 100;
    }
    if (at != out) *out = static_cast<char>('0' + n);
}

// Writes the `count` decimal digits of n (n < 10^count, count <= 18), most
// significant first, as two independent 32-bit halves.
void WriteDigits(std::uint64_t n, int count, char* out) {
    if (count <= 9) {
        WriteSmall(static_cast<std::uint32_t>(n), count, out);
        return;
    }
    const auto high = static_cast<std::uint32_t>(n / 1000000000);
    const auto low = static_cast<std::uint32_t>(n % 1000000000);
    WriteSmall(high, count - 9, out);
    WriteSmall(low, 9, out + count - 9);
}

// The last two steps of the digit conversion, on the 18-digit integer that
// EighteenDigits gives: keep P digits, rounding half up on the digit after
// them (never on the value itself), then drop trailing zeros. With P a
// constant the divisions become multiplications.
template <int P> void ToRawDigits(Extended value, RawDigits& r) {
    static_assert(P >= 1 && P <= 18);
    const Look look = LookAt(value);
    if (!look.Normal) return;
    std::uint64_t whole;
    int e;
    EighteenDigits(value, look, whole, e);

    std::uint64_t kept = whole;
    if constexpr (P < 18) {
        constexpr std::uint64_t cut = kPowersOfTen[18 - P];
        kept = whole / cut;
        if (whole % cut >= 5 * (cut / 10)) {
            ++kept;
            if (kept == kPowersOfTen[P]) {  // a carry out of the first digit:
                kept = kPowersOfTen[P - 1]; // "1" and zeros, stripped below
                ++e;
            }
        }
    }
    int count = P;
    while (kept % 100000000 == 0) {
        kept /= 100000000;
        count -= 8;
    }
    if (kept % 10000 == 0) {
        kept /= 10000;
        count -= 4;
    }
    if (kept % 100 == 0) {
        kept /= 100;
        count -= 2;
    }
    if (kept % 10 == 0) {
        kept /= 10;
        count -= 1;
    }
    WriteDigits(kept, count, r.Digits);
    r.Count = count;
    r.Scale = e;
    r.IsNegative = look.Negative;
}

// One instance of ToRawDigits for each precision, 1 to 18, so that each
// keeps its divisions by constants; index 0 is precision 1.
using RawDigitsWriter = void (*)(Extended, RawDigits&);
template <std::size_t... P>
constexpr std::array<RawDigitsWriter, sizeof...(P)> RawDigitsWriters(std::index_sequence<P...>) {
    return {&ToRawDigits<static_cast<int>(P) + 1>...};
}
constexpr auto kRawDigitsWriters = RawDigitsWriters(std::make_index_sequence<18>{});

void ToRawDigits(Extended value, int precision, RawDigits& r) {
    const int p = precision < 1 ? 1 : precision > 18 ? 18 : precision;
    kRawDigitsWriters[static_cast<std::size_t>(p - 1)](value, r);
}

} // namespace

TDecimalDigits ToDecimalDigits(Extended value, int precision) {
    RawDigits raw;
    ToRawDigits(value, precision, raw);
    TDecimalDigits result;
    result.Scale = static_cast<std::int16_t>(raw.Scale);
    result.IsNegative = raw.IsNegative;
    result.DigitString.assign(raw.Digits, static_cast<std::size_t>(raw.Count));
    return result;
}

namespace {

// The two forms' digits, eight at a time: eight decimal digits held as the
// bytes of one 64-bit word, the first digit in the lowest byte, so that one
// store writes them all and the trailing zeros are the word's leading zero
// bytes. Byte k of the word is digit k whichever way the processor orders
// bytes in memory; StoreDigits puts them in reading order.
constexpr std::uint64_t kZeroChars = 0x3030303030303030ull;

// x < 10^8: two halves of four digits, split into pairs, then into digits,
// each step a multiplication standing for a division in every lane at once.
inline std::uint64_t EightDigits(std::uint32_t x) {
    const std::uint64_t merged = (x / 10000) | (std::uint64_t{x % 10000} << 32);
    const std::uint64_t hundreds = ((merged * 10486) >> 20) & 0x0000007F0000007Full;
    const std::uint64_t pairs = ((merged - 100 * hundreds) << 16) + hundreds;
    std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000Full;
    tens += (pairs - 10 * tens) << 8;
    return tens;
}

// Eight bytes of a digit word at `out` in reading order.
inline void StoreBytes(char* out, std::uint64_t bytes) {
    if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap64(bytes);
    std::memcpy(out, &bytes, 8);
}

inline int TrailingZeroDigits(std::uint64_t digits) {
    return std::countl_zero(digits) / 8;
}

// "E", an optional "-" and the decimal exponent without leading zeros
// (|exponent| < 10000).
inline char* AppendExponent(char* out, int exponent) {
    *out++ = 'E';
    if (exponent < 0) {
        *out++ = '-';
        exponent = -exponent;
    }
    const auto u = static_cast<unsigned>(exponent);
    if (u < 10) {
        *out = static_cast<char>('0' + u);
        return out + 1;
    }
    if (u < 100) {
        std::memcpy(out, kDigitPairs + 2 * u, 2);
        return out + 2;
    }
    const int count = u < 1000 ? 3 : 4;
    WriteSmall(u, count, out);
    return out + count;
}

// The special texts, or "0" / "0E0": three bytes at most, written whole.
inline char* AppendShort(char* out, const char* text, int length) {
    std::memcpy(out, text, static_cast<std::size_t>(length));
    return out + length;
}

} // namespace

char* FormatGeneralTo(char* out, Extended value, char decimalMark) {
    const Look look = LookAt(value);
    if (!look.Normal) {
        if (const char* special = SpecialText(value)) return AppendShort(out, special, 3);
        return AppendShort(out, "0", 1);
    }
    std::uint64_t whole;
    int e;
    EighteenDigits(value, look, whole, e);
    // 15 digits kept, half up on the next, as ToRawDigits<15> keeps them; the
    // trailing zeros are dropped below, where the digits are written.
    std::uint64_t kept = whole / 1000;
    if (whole % 1000 >= 500 && ++kept == kPowersOfTen[15]) {
        kept = kPowersOfTen[14];
        ++e;
    }
    if (look.Negative) *out++ = '-';
    // The 15 digits: seven in `high` (its lowest byte a leading zero, shifted
    // away) and eight in `low`.
    const std::uint64_t high = EightDigits(static_cast<std::uint32_t>(kept / 100000000)) >> 8;
    const std::uint64_t low = EightDigits(static_cast<std::uint32_t>(kept % 100000000));
    const int n = 15 - (low == 0 ? 8 + TrailingZeroDigits(high << 8) : TrailingZeroDigits(low));
    const std::uint64_t highText = high | (kZeroChars >> 8), lowText = low | kZeroChars;
    const auto mark = static_cast<unsigned char>(decimalMark);

    if (e > 15 || e < -3) {
        // d.ddddE±x: the first digit, the mark, then the other 14 from the
        // second byte of `high` on.
        out[0] = static_cast<char>(highText & 0xFF);
        if (n == 1) return AppendExponent(out + 1, e - 1);
        out[1] = decimalMark;
        StoreBytes(out + 2, highText >> 8);
        StoreBytes(out + 8, lowText);
        return AppendExponent(out + 1 + n, e - 1);
    }
    if (e <= 0) {
        // 0.000ddd: "0", the mark and up to three zeros, then the digits.
        StoreBytes(out, 0x3030303030300030ull | std::uint64_t{mark} << 8);
        out += 2 - e;
        StoreBytes(out, highText);
        StoreBytes(out + 7, lowText);
        return out + n;
    }
    if (n <= e) {
        // A whole number: its digits to the point are the 15 written, the
        // stripped ones being zeros.
        StoreBytes(out, highText);
        StoreBytes(out + 7, lowText);
        return out + e;
    }
    // ddd.ddd: the mark goes in after e digits, moving the rest one byte on.
#if ZORVIK_NATIVE_UINT128
    using Wide = unsigned __int128;
    const Wide digits = Wide{highText} | Wide{lowText} << 56;
    const Wide before = (Wide{1} << (8 * e)) - 1;
    const Wide text = (digits & before) | Wide{mark} << (8 * e) | (digits & ~before) << 8;
    StoreBytes(out, static_cast<std::uint64_t>(text));
    StoreBytes(out + 8, static_cast<std::uint64_t>(text >> 64));
#else
    char digits[16];
    StoreBytes(digits, highText);
    StoreBytes(digits + 7, lowText);
    std::memcpy(out, digits, static_cast<std::size_t>(e));
    out[e] = decimalMark;
    std::memcpy(out + e + 1, digits + e, static_cast<std::size_t>(15 - e));
#endif
    return out + n + 1;
}

char* FormatExponentTo(char* out, Extended value, char decimalMark) {
    const Look look = LookAt(value);
    if (!look.Normal) {
        if (const char* special = SpecialText(value)) return AppendShort(out, special, 3);
        return AppendShort(out, "0E0", 3);
    }
    std::uint64_t whole;
    int e;
    EighteenDigits(value, look, whole, e);
    // 17 digits kept, half up on the next, as ToRawDigits<17> keeps them; the
    // trailing zeros are dropped below, where the digits are written.
    std::uint64_t kept = whole / 10;
    if (whole % 10 >= 5 && ++kept == kPowersOfTen[17]) {
        kept = kPowersOfTen[16];
        ++e;
    }
    if (look.Negative) *out++ = '-';
    // One digit, then sixteen in two words: the last eight split off first,
    // so that one 64-bit division by a constant leaves a 32-bit one.
    const std::uint64_t upper = kept / 100000000; // below 10^9
    const auto first = static_cast<std::uint32_t>(upper / 100000000);
    const std::uint64_t middle =
        EightDigits(static_cast<std::uint32_t>(upper) - first * 100000000u);
    const std::uint64_t low = EightDigits(static_cast<std::uint32_t>(kept % 100000000));
    const int zeros =
        low != 0 ? TrailingZeroDigits(low) : 8 + (middle != 0 ? TrailingZeroDigits(middle) : 8);
    out[0] = static_cast<char>('0' + first);
    if (zeros == 16) return AppendExponent(out + 1, e - 1);
    out[1] = decimalMark;
    StoreBytes(out + 2, middle | kZeroChars);
    StoreBytes(out + 10, low | kZeroChars);
    return AppendExponent(out + 2 + 16 - zeros, e - 1);
}

std::string FormatGeneral(Extended value, char decimalMark) {
    char text[kNumberTextCapacity];
    return std::string(text, FormatGeneralTo(text, value, decimalMark));
}

std::string FormatExponent(Extended value, char decimalMark) {
    char text[kNumberTextCapacity];
    return std::string(text, FormatExponentTo(text, value, decimalMark));
}

} // namespace ZORVIK_EXTENDED_ABI
} // namespace zorvik
