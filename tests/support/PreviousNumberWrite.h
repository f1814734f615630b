// The number forms' writer as it was before the append-style one: kept
// verbatim (its digits through the x87 division, its text through a digit
// copy and a string) so that the tests and the fuzzer can compare the new
// writer with it, value by value, while both exist.
#pragma once

#include "numbers/NumberForms.h"
#include "numbers/NumberFormsShared.h"

#include <cstring>
#include <string>

namespace zorvik {
inline namespace ZORVIK_EXTENDED_ABI {
namespace previous_writer {

using namespace number_forms;

namespace {

char* AppendUnsigned(char* out, unsigned value) {
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

// "E", an optional "-" and the decimal exponent without leading zeros.
char* AppendExponent(char* out, int exponent) {
    *out++ = 'E';
    if (exponent < 0) *out++ = '-';
    return AppendUnsigned(out, static_cast<unsigned>(exponent < 0 ? -exponent : exponent));
}

// CopyDigits always moves this many bytes, whatever it keeps of them.
constexpr int kCopyBlock = 24;
// The largest offset into the digits a copy starts from: the general form
// copies from digit e, and e <= 15 on its fixed-point paths.
constexpr int kLargestCopyStart = 15;

// ToDecimalDigits without the heap: digits land in a fixed buffer.
struct RawDigits {
    // 18 digits at most; the slack lets CopyDigits move a fixed block.
    char Digits[48];
    int Count = 0; // 0: the value shows as zero
    int Scale = 0;
    bool IsNegative = false;
};

constexpr std::uint64_t kPowersOfTen[19] = {1ull,
                                            10ull,
                                            100ull,
                                            1000ull,
                                            10000ull,
                                            100000ull,
                                            1000000ull,
                                            10000000ull,
                                            100000000ull,
                                            1000000000ull,
                                            10000000000ull,
                                            100000000000ull,
                                            1000000000000ull,
                                            10000000000000ull,
                                            100000000000000ull,
                                            1000000000000000ull,
                                            10000000000000000ull,
                                            100000000000000000ull,
                                            1000000000000000000ull};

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

// The 18-digit integer N (10^17 <= N < 10^18) and the estimate E of the
// value's decimal exponent: steps 1 to 5 of the digit conversion.
// Returns false for zero, subnormal, infinite and NaN values and unnormals.
inline bool EighteenDigits(Extended value, std::uint64_t& whole, int& exponent) {
    const ExtendedBits bits = BitsOf(value);
    const std::uint16_t field = bits.SignAndExponent & 0x7FFF;
    if (field == 0 || field == 0x7FFF || (bits.Significand >> 63) == 0) return false;

    const int e2 = static_cast<int>(field) - 16383;
    // floor(e2 * log10(2)) + 1, from a slight underestimate of log10(2); the
    // arithmetic shift floors towards minus infinity.
    int e = ((e2 * 19728) >> 16) + 1;
    const Extended magnitude = Abs(value);
    constexpr long long kWhole17 = 100000000000000000LL;
    constexpr long long kWhole18 = 1000000000000000000LL;
    // 2^63: from here on every value is an integer
    constexpr Extended kTwoTo63 = ExtendedFromBits(0x403E, 0x8000000000000000ull);
    long long n;
    for (;;) {
        // N = the scaled value rounded to an integer; if N >= 10^18 it becomes
        // N / 10 rounded (and again to an integer), the estimate one higher.
        const Extended scaled = Scale(magnitude, 18 - e);
        if (scaled >= kTwoTo63) {
            n = RoundToInt64(scaled / 10);
            ++e;
            break;
        }
        n = RoundToInt64(scaled);
        if (n >= kWhole18) {
            n = RoundToInt64(static_cast<Extended>(n) / 10);
            ++e;
            break;
        }
        if (n >= kWhole17) break;
        --e;
    }
    if (n >= kWhole18) { // only if the division above rounded up to 10^18
        n = kWhole17;
        ++e;
    }
    whole = static_cast<std::uint64_t>(n);
    exponent = e;
    return true;
}

// Steps 6 and 7 on the integer: keep P digits, rounding half up on the digit
// after them (never on the value itself), then drop trailing zeros. With P a
// constant the divisions become multiplications.
template <int P> void ToRawDigits(Extended value, RawDigits& r) {
    static_assert(P >= 1 && P <= 18);
    std::uint64_t whole;
    int e;
    if (!EighteenDigits(value, whole, e)) return;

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
    r.IsNegative = SignBit(value);
}

} // namespace

namespace {

static_assert(sizeof(RawDigits::Digits) >= kLargestCopyStart + kCopyBlock,
              "a digit copy would read past the digits");

// The output forms' text buffer. The most written before a copy starts is a
// sign, "0", the mark and three zeros (the general form's fixed-point case
// for 0.000d...), or a sign and 15 digits; an exponent follows only after a
// copy of at most 17 digits.
constexpr int kTextBuffer = 80;
static_assert(kTextBuffer >= 1 + 15 + 1 + kCopyBlock, "a digit copy would write past the text");
static_assert(kTextBuffer >= 1 + 1 + 1 + 17 + 7, "an exponent form would not fit the text");

// Copies `count` (at most kCopyBlock) digits from `from` and returns the end.
// Both buffers have room for a whole block, which compiles to a few plain
// moves instead of a byte loop or a library call.
inline char* CopyDigits(char* out, const char* from, int count) {
    std::memcpy(out, from, kCopyBlock);
    return out + count;
}

} // namespace

inline std::string FormatGeneral(Extended value, char decimalMark) {
    if (const char* special = SpecialText(value)) return special;
    RawDigits r;
    ToRawDigits<15>(value, r);
    const char* const d = r.Digits;
    const int n = r.Count;
    if (n == 0) return "0";

    char buffer[kTextBuffer];
    char* out = buffer;
    if (r.IsNegative) *out++ = '-';
    const int e = r.Scale;
    if (e > 15 || e < -3) {
        *out++ = d[0];
        if (n > 1) {
            *out++ = decimalMark;
            out = CopyDigits(out, d + 1, n - 1);
        }
        out = AppendExponent(out, e - 1);
    } else if (e >= 1) {
        if (n <= e) {
            out = CopyDigits(out, d, n);
            for (int k = n; k < e; ++k)
                *out++ = '0';
        } else {
            out = CopyDigits(out, d, e);
            *out++ = decimalMark;
            out = CopyDigits(out, d + e, n - e);
        }
    } else {
        *out++ = '0';
        *out++ = decimalMark;
        for (int k = 0; k < -e; ++k)
            *out++ = '0';
        out = CopyDigits(out, d, n);
    }
    return std::string(buffer, out);
}

inline std::string FormatExponent(Extended value, char decimalMark) {
    if (const char* special = SpecialText(value)) return special;
    RawDigits r;
    ToRawDigits<17>(value, r);
    const char* const d = r.Digits;
    const int n = r.Count;
    if (n == 0) return "0E0";

    char buffer[kTextBuffer];
    char* out = buffer;
    if (r.IsNegative) *out++ = '-';
    *out++ = d[0];
    if (n > 1) {
        *out++ = decimalMark;
        out = CopyDigits(out, d + 1, n - 1);
    }
    out = AppendExponent(out, r.Scale - 1);
    return std::string(buffer, out);
}

} // namespace previous_writer
} // namespace ZORVIK_EXTENDED_ABI
} // namespace zorvik
