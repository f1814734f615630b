// Number texts: ParseInt, ParseFloat, the two output forms and the decimal
// mark of the user's numeric locale.
//
// The arithmetic is deliberately naive and fixed: digits are accumulated one
// at a time in extended precision and scaled by at most three table powers of
// ten, each step rounded. That, and not the mathematically nearest value, is
// what decides the digits the program shows, so none of it may be "improved"
// without changing visible results.
#include "NumberForms.h"

#include <array>
#include <clocale>
#include <cmath>
#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace zorvik {

char DecimalMark = '.';

namespace {

// The extended values nearest to the powers of ten (ties to even).
constexpr std::array<Extended, 32> kLowPowers = {
    0x8p-3L,                  // 1e0
    0xap+0L,                  // 1e1
    0xc.8p+3L,                // 1e2
    0xf.ap+6L,                // 1e3
    0x9.c4p+10L,              // 1e4
    0xc.35p+13L,              // 1e5
    0xf.424p+16L,             // 1e6
    0x9.8968p+20L,            // 1e7
    0xb.ebc2p+23L,            // 1e8
    0xe.e6b28p+26L,           // 1e9
    0x9.502f9p+30L,           // 1e10
    0xb.a43b74p+33L,          // 1e11
    0xe.8d4a51p+36L,          // 1e12
    0x9.184e72ap+40L,         // 1e13
    0xb.5e620f48p+43L,        // 1e14
    0xe.35fa931ap+46L,        // 1e15
    0x8.e1bc9bf04p+50L,       // 1e16
    0xb.1a2bc2ec5p+53L,       // 1e17
    0xd.e0b6b3a764p+56L,      // 1e18
    0x8.ac7230489e8p+60L,     // 1e19
    0xa.d78ebc5ac62p+63L,     // 1e20
    0xd.8d726b7177a8p+66L,    // 1e21
    0x8.78678326eac9p+70L,    // 1e22
    0xa.968163f0a57b4p+73L,   // 1e23
    0xd.3c21bcecceda1p+76L,   // 1e24
    0x8.4595161401484ap+80L,  // 1e25
    0xa.56fa5b99019a5c8p+83L, // 1e26
    0xc.ecb8f27f4200f3ap+86L, // 1e27, the last exact one
    0x8.13f3978f8940984p+90L, // 1e28, rounded from here on
    0xa.18f07d736b90be5p+93L, // 1e29
    0xc.9f2c9cd04674edfp+96L, // 1e30
    0xf.c6f7c4045812296p+99L, // 1e31
};

// 10^(32 j), j = 1..15; index 0 is unused.
constexpr std::array<Extended, 16> kMiddlePowers = {
    1.0L,
    0x9.dc5ada82b70b59ep+103L,  // 1e32
    0xc.2781f49ffcfa6d5p+209L,  // 1e64
    0xe.fb3ab16c59b14a3p+315L,  // 1e96
    0x9.3ba47c980e98cep+422L,   // 1e128
    0xb.616a12b7fe617aap+528L,  // 1e160
    0xe.070f78d3927556bp+634L,  // 1e192
    0x8.a5296ffe33cc93p+741L,   // 1e224
    0xa.a7eebfb9df9de8ep+847L,  // 1e256
    0xd.226fc195c6a2f8cp+953L,  // 1e288
    0x8.1842f29f2cce376p+1060L, // 1e320
    0x9.fa42700db900ad2p+1166L, // 1e352
    0xc.4c5e310aef8aa17p+1272L, // 1e384
    0xf.28a9c07e9b09c59p+1378L, // 1e416
    0x9.57a4ae1ebf7f3d4p+1485L, // 1e448
    0xb.83ed8dc0795a262p+1591L, // 1e480
};

// 10^(512 k), k = 1..9; index 0 is unused.
constexpr std::array<Extended, 10> kHighPowers = {
    1.0L,
    0xe.319a0aea60e91c7p+1697L,  // 1e512
    0xc.976758681750c17p+3398L,  // 1e1024
    0xb.2b8353b3993a7e4p+5099L,  // 1e1536
    0x9.e8b3b5dc53d5de5p+6800L,  // 1e2048
    0x8.ca554c020a1f0a6p+8501L,  // 1e2560
    0xf.9895d25d88b5a8bp+10201L, // 1e3072
    0xd.d5dc8a2bf27f3f8p+11902L, // 1e3584
    0xc.46052028a20979bp+13603L, // 1e4096
    0xa.e3511626ed559fp+15304L,  // 1e4608
};

constexpr int kScaleLimit = 5120; // 10^5120 is beyond the extended range

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

[[noreturn]] void RejectInteger(std::string_view text) {
    throw EConvertError(FormatMessage(SInvalidInteger, std::string(text)));
}

[[noreturn]] void RejectFloat(std::string_view text) {
    throw EConvertError(FormatMessage(SInvalidFloat, std::string(text)));
}

// Bytes 8..9 of the x87 format: the sign bit and the 15-bit biased exponent.
std::uint16_t SignAndExponent(Extended v) {
    std::uint16_t top;
    std::memcpy(&top, reinterpret_cast<const unsigned char*>(&v) + 8, sizeof top);
    return top;
}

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

// The mantissa of ParseFloat, digit by digit.
class Accumulator {
public:
    void Add(int digit) {
        if (exact_) {
            if (whole_ <= kExactLimit) {
                whole_ = whole_ * 10 + static_cast<unsigned>(digit);
                return;
            }
            exact_ = false;
            a_ = static_cast<Extended>(whole_);
        }
        a_ = a_ * 10;
        a_ = a_ + static_cast<Extended>(digit);
    }
    Extended Value() const { return exact_ ? static_cast<Extended>(whole_) : a_; }
    // Only the extended steps can pass the largest finite value.
    bool Overflowed() const { return !exact_ && std::isinf(a_); }

private:
    // whole_ * 10 + 9 stays below 2^64.
    static constexpr std::uint64_t kExactLimit = (UINT64_MAX - 9) / 10;
    std::uint64_t whole_ = 0;
    Extended a_ = 0;
    bool exact_ = true;
};

// The 64-bit significand, explicit leading bit included.
std::uint64_t Significand(Extended v) {
    std::uint64_t significand;
    std::memcpy(&significand, &v, sizeof significand);
    return significand;
}

// "INF" or "NAN" for the values with an all-ones exponent, else null. Read
// from the bits: the FPU's own classification is slow on this path. A
// nonzero exponent without the explicit leading bit (an "unnormal", which no
// arithmetic produces but stray bits can) is no number either: the FPU
// treats it as invalid, so it shows as "NAN" rather than being scaled.
const char* SpecialText(Extended v) {
    const std::uint16_t field = SignAndExponent(v) & 0x7FFF;
    const std::uint64_t significand = Significand(v);
    if (field == 0x7FFF) return significand == 0x8000000000000000ull ? "INF" : "NAN";
    if (field != 0 && (significand >> 63) == 0) return "NAN";
    return nullptr;
}

// The one scaling of every number text, kept inline on the hot paths.
inline Extended Scale(Extended x, int n) {
    if (n == 0) return x;
    if (n > 0) {
        if (n >= kScaleLimit) return x == 0 ? x : x * kHighPowers[9] * kHighPowers[9];
        const int m = n / 32;
        x *= kLowPowers[static_cast<std::size_t>(n % 32)];
        if (m % 16 != 0) x *= kMiddlePowers[static_cast<std::size_t>(m % 16)];
        if (m / 16 != 0) x *= kHighPowers[static_cast<std::size_t>(m / 16)];
        return x;
    }
    const int p = -n;
    if (p >= kScaleLimit) return std::copysign(0.0L, x);
    const int m = p / 32;
    x /= kLowPowers[static_cast<std::size_t>(p % 32)];
    if (m % 16 != 0) x /= kMiddlePowers[static_cast<std::size_t>(m % 16)];
    if (m / 16 != 0) x /= kHighPowers[static_cast<std::size_t>(m / 16)];
    return x;
}

} // namespace

Extended ScaleByPowerOfTen(Extended x, int n) {
    return Scale(x, n);
}

std::int32_t ParseInt(std::string_view text) {
    std::size_t i = 0;
    const std::size_t len = text.size();
    while (i < len && text[i] == ' ')
        ++i;
    bool negative = false;
    bool signed_ = false;
    if (i < len && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        signed_ = true;
        ++i;
    }
    if (!signed_ && i < len && text[i] == '$') {
        ++i;
        if (i == len) RejectInteger(text);
        std::uint64_t value = 0;
        for (; i < len; ++i) {
            const int d = HexDigitValue(text[i]);
            if (d < 0) RejectInteger(text);
            value = value * 16 + static_cast<unsigned>(d);
            if (value > 0xFFFFFFFFu) RejectInteger(text);
        }
        // Taken as a 32-bit two's-complement number: "$FFFFFFFF" is -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    if (i == len) RejectInteger(text);
    std::int64_t value = 0;
    for (; i < len; ++i) {
        if (!IsDigit(text[i])) RejectInteger(text);
        value = value * 10 + (text[i] - '0');
        if (value > 2147483648LL) RejectInteger(text);
    }
    if (negative) value = -value;
    if (value > 2147483647LL) RejectInteger(text);
    return static_cast<std::int32_t>(value);
}

Extended ParseFloat(std::string_view text, char decimalMark) {
    std::size_t i = 0;
    const std::size_t len = text.size();
    while (i < len && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < len && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    // Every digit goes through "A = A * 10; A = A + d", each step rounded.
    // While A stays below 2^64 both steps are exact in a 64-bit significand,
    // so a 64-bit integer gives the same bits faster; the extended steps take
    // over once it would not.
    Accumulator acc;
    bool consumed = false;
    for (; i < len && IsDigit(text[i]); ++i) {
        acc.Add(text[i] - '0');
        consumed = true;
    }
    long long fractionDigits = 0;
    if (i < len && text[i] == decimalMark) {
        ++i;
        consumed = true;
        for (; i < len && IsDigit(text[i]); ++i) {
            acc.Add(text[i] - '0');
            ++fractionDigits;
        }
    }
    if (!consumed) RejectFloat(text);

    long long exponent = 0;
    if (i < len && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < len && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        // Reading stops right after the digit that brings the exponent to 500
        // or more; a digit left unread then fails the end-of-text test below.
        while (i < len && IsDigit(text[i]) && exponent < 500) {
            exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (negativeExponent) exponent = -exponent;
    }
    while (i < len && text[i] == ' ')
        ++i;
    if (i != len) RejectFloat(text);
    if (acc.Overflowed()) RejectFloat(text);

    const long long n = exponent - fractionDigits;
    const int scale = n < -kScaleLimit ? -kScaleLimit : static_cast<int>(n);
    Extended a = Scale(acc.Value(), scale);
    // Dividing a finite value down cannot overflow; only scaling up can.
    if (scale > 0 && std::isinf(a)) RejectFloat(text);
    return negative ? -a : a;
}

namespace {

// ToDecimalDigits without the heap: digits land in a fixed buffer.
struct RawDigits {
    // 18 digits at most; the slack lets CopyDigits move a fixed block.
    char Digits[48];
    int Count = 0; // 0: the value shows as zero
    int Scale = 0;
    bool IsNegative = false;
};

// Rounds to the nearest integer, ties to even (the FPU's rounding mode),
// without switching the FPU's control word as a C++ conversion would.
inline long long RoundToInt64(Extended x) {
    long long r;
    __asm__("fistpll %0" : "=m"(r) : "t"(x) : "st");
    return r;
}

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
    const std::uint16_t field = SignAndExponent(value) & 0x7FFF;
    if (field == 0 || field == 0x7FFF || (Significand(value) >> 63) == 0) return false;

    const int e2 = static_cast<int>(field) - 16383;
    // floor(e2 * log10(2)) + 1, from a slight underestimate of log10(2); the
    // arithmetic shift floors towards minus infinity.
    int e = ((e2 * 19728) >> 16) + 1;
    const Extended magnitude = std::fabs(value);
    constexpr long long kWhole17 = 100000000000000000LL;
    constexpr long long kWhole18 = 1000000000000000000LL;
    constexpr Extended kTwoTo63 = 0x1p63L; // from here on every value is an integer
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
    r.IsNegative = (SignAndExponent(value) & 0x8000) != 0;
}

void ToRawDigits(Extended value, int precision, RawDigits& r) {
    switch (precision < 1 ? 1 : precision > 18 ? 18 : precision) {
    case 1:
        ToRawDigits<1>(value, r);
        break;
    case 2:
        ToRawDigits<2>(value, r);
        break;
    case 3:
        ToRawDigits<3>(value, r);
        break;
    case 4:
        ToRawDigits<4>(value, r);
        break;
    case 5:
        ToRawDigits<5>(value, r);
        break;
    case 6:
        ToRawDigits<6>(value, r);
        break;
    case 7:
        ToRawDigits<7>(value, r);
        break;
    case 8:
        ToRawDigits<8>(value, r);
        break;
    case 9:
        ToRawDigits<9>(value, r);
        break;
    case 10:
        ToRawDigits<10>(value, r);
        break;
    case 11:
        ToRawDigits<11>(value, r);
        break;
    case 12:
        ToRawDigits<12>(value, r);
        break;
    case 13:
        ToRawDigits<13>(value, r);
        break;
    case 14:
        ToRawDigits<14>(value, r);
        break;
    case 15:
        ToRawDigits<15>(value, r);
        break;
    case 16:
        ToRawDigits<16>(value, r);
        break;
    case 17:
        ToRawDigits<17>(value, r);
        break;
    default:
        ToRawDigits<18>(value, r);
        break;
    }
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

// Copies `count` (at most 24) digits from `from` and returns the end. Both
// buffers have room for a whole 24-byte block, which compiles to a few plain
// moves instead of a byte loop or a library call.
inline char* CopyDigits(char* out, const char* from, int count) {
    std::memcpy(out, from, 24);
    return out + count;
}

} // namespace

std::string FormatGeneral(Extended value, char decimalMark) {
    if (const char* special = SpecialText(value)) return special;
    RawDigits r;
    ToRawDigits<15>(value, r);
    const char* const d = r.Digits;
    const int n = r.Count;
    if (n == 0) return "0";

    char buffer[80];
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

std::string FormatExponent(Extended value, char decimalMark) {
    if (const char* special = SpecialText(value)) return special;
    RawDigits r;
    ToRawDigits<17>(value, r);
    const char* const d = r.Digits;
    const int n = r.Count;
    if (n == 0) return "0E0";

    char buffer[80];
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

char DecimalMarkOfLocale(const std::string& localeName) {
    // A locale object of our own, so the process's locale (which Qt and the C
    // library's own number functions use) is never changed.
    locale_t loc = newlocale(LC_NUMERIC_MASK, localeName.c_str(), static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr)) return '.';
    const char* radix = nl_langinfo_l(RADIXCHAR, loc);
    const char mark = (radix != nullptr && radix[0] != '\0' && radix[1] == '\0') ? radix[0] : '.';
    freelocale(loc);
    return mark;
}

void LoadNumberSettings() {
    // The empty name makes newlocale consult LC_ALL, LC_NUMERIC and LANG.
    DecimalMark = DecimalMarkOfLocale("");
}

} // namespace zorvik
