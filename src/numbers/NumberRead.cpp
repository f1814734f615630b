// Reading number texts: ParseInt and ParseFloat, and the public scaling by
// a power of ten.
//
// The arithmetic is deliberately naive and fixed: digits are accumulated one
// at a time in extended precision and scaled by at most three table powers of
// ten, each step rounded. That, and not the mathematically nearest value, is
// what decides the digits the program shows, so none of it may be "improved"
// without changing visible results. The usual short texts, and the short
// exponent forms, are read a word at a time or in one pass into the same
// exact integer the accumulation gives them, and scaled the same way.
#include "numbers/NumberForms.h"
#include "numbers/NumberFormsShared.h"
#include "numbers/TextWords.h"

#include <array>
#include <bit>
#include <cstring>

namespace zorvik {
inline namespace ZORVIK_EXTENDED_ABI {

using namespace number_forms;
using number_forms::ParseFloatDigitByDigit;

namespace {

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
    bool Overflowed() const { return !exact_ && IsInf(a_); }

private:
    // whole_ * 10 + 9 stays below 2^64.
    static constexpr std::uint64_t kExactLimit = (UINT64_MAX - 9) / 10;
    std::uint64_t whole_ = 0;
    Extended a_ = 0;
    bool exact_ = true;
};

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

namespace {

constexpr std::uint64_t kTens[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// whole / 10^fraction, as the extended division by the table's power gives
// it, for whole < 2^63 and fraction < 16.
inline Extended DividedByPowerOfTen(std::uint64_t whole, unsigned fraction) {
#if ZORVIK_EXTENDED_IS_X87
    // The FPU's own division is quicker than building its 80-bit pattern
    // from the integer quotient, which has to go through memory. The
    // divisor is read as a double: 10^f is exact in one for f <= 22, the
    // unit widens it exactly and divides in its own 64-bit precision, so the
    // quotient is the same bits, and loading a double is far quicker than
    // loading an 80-bit value.
    static constexpr std::array<double, 16> kPowers = [] {
        std::array<double, 16> powers{};
        double p = 1;
        for (double& power : powers) {
            power = p;
            p *= 10;
        }
        return powers;
    }();
    const Extended a = static_cast<Extended>(static_cast<std::int64_t>(whole));
    return fraction == 0 ? a : a / kPowers[fraction];
#else
    if (fraction == 0 || whole == 0) return static_cast<Extended>(static_cast<std::int64_t>(whole));
    const ExtendedBits q = QuotientByPowerOfTen(whole, fraction);
    return ExtendedFromBits(q.SignAndExponent, q.Significand);
#endif
}

// The texts the word-at-a-time reading leaves, first tried as the exponent
// form the catalogue's largest and smallest factors take: blanks, a sign,
// at most 18 digits with or without the mark among them, then 'E' or 'e',
// a sign and at most three digits, and nothing after. The digits make an
// exact integer below 10^18, as the digit-by-digit accumulation does, and
// the scaling is the same Scale (on the software path, the same quotient
// for 10^-1 to 10^-26 taken as an integer product), so the value is the
// same bits; |exponent| < 1000 keeps the scaled value far inside the range,
// where neither reading can overflow. Every other text is read digit by
// digit.
[[gnu::noinline]] Extended ParseFloatOther(std::string_view text, char decimalMark) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && *p == ' ')
        ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    std::uint64_t whole = 0;
    unsigned digits = 0, fraction = 0;
    bool mark = false;
    for (; p != end; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit < 10) {
            if (++digits > 18) return ParseFloatDigitByDigit(text, decimalMark);
            whole = whole * 10 + digit;
            fraction += mark ? 1 : 0;
        } else if (*p == decimalMark && !mark) {
            mark = true;
        } else {
            break;
        }
    }
    // 'E' and 'e' are the two bytes that are 'e' with bit 5 set.
    if (p == end || (*p | 0x20) != 'e' || (digits == 0 && !mark))
        return ParseFloatDigitByDigit(text, decimalMark);
    ++p;
    bool negativeExponent = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negativeExponent = *p == '-';
        ++p;
    }
    int exponent = 0;
    for (int k = 0; k < 3 && p != end; ++k, ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit >= 10) break;
        exponent = exponent * 10 + static_cast<int>(digit);
    }
    if (p != end) return ParseFloatDigitByDigit(text, decimalMark);
    const int n = (negativeExponent ? -exponent : exponent) - static_cast<int>(fraction);
#if !ZORVIK_EXTENDED_IS_X87
    if (n < 0 && n >= -kLargestReciprocal && whole != 0) {
        const ExtendedBits q = QuotientByPowerOfTen(whole, static_cast<unsigned>(-n));
        const Extended scaled = ExtendedFromBits(q.SignAndExponent, q.Significand);
        return negative ? -scaled : scaled;
    }
#endif
    const Extended scaled = Scale(static_cast<Extended>(static_cast<std::int64_t>(whole)), n);
    return negative ? -scaled : scaled;
}

// The digits, with or without the mark among them, of a rest of at most
// eight bytes at the top of a word (what is below them is no part of it):
// the shorter way of ParseFloat below, which most texts take.
inline Extended ParseFloatWord(std::string_view text, std::uint64_t word, unsigned rest,
                               bool negative, char decimalMark) {
    // The digit values of the rest alone; zero below it is leading zeros,
    // and no mark.
    std::uint64_t x = DigitValues(word) & (~std::uint64_t{0} << (8 * (8 - rest)));
    const std::uint64_t mask = NotDigits(x);
    unsigned fraction = 0;
    if (mask != 0) {
        // It must be the mark, and the only byte that is no digit.
        const unsigned other = FirstMarked(mask);
        const unsigned shift = 8 * other;
        if (static_cast<char>(word >> shift) != decimalMark || (mask & (mask - 1)) != 0)
            return ParseFloatOther(text, decimalMark);
        x = WithoutMark(x, mask);
        fraction = 7 - other;
    }
    const Extended scaled = DividedByPowerOfTen(EightDigitsValue(x), fraction);
    return negative ? -scaled : scaled;
}

} // namespace

// The usual texts, read a word at a time: at most sixteen bytes, blanks, a
// sign, then only digits with or without the decimal mark among them. The
// digits make an exact integer below 10^16, which is what the digit-by-digit
// accumulation gives (it is exact below 2^64), and the scaling is the one
// division by a power of ten that Scale makes for at most 31 fraction
// digits: so the value is the same bits. Anything else goes to
// ParseFloatOther: the exponent forms it reads itself, and the rest (more
// digits, blanks at the end, a text to reject, a text of more than sixteen
// bytes) digit by digit.
Extended ParseFloat(std::string_view text, char decimalMark) {
    if (text.empty() || text.size() > 16) return ParseFloatOther(text, decimalMark);
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin;
    while (*p == ' ')
        if (++p == end) return ParseFloatOther(text, decimalMark);
    // '+' and '-' are two apart: one test finds either.
    const auto sign = static_cast<unsigned>(static_cast<unsigned char>(*p) - '+');
    const bool negative = sign == 2;
    if ((sign & ~2u) == 0 && ++p == end) return ParseFloatOther(text, decimalMark);
    const auto rest = static_cast<unsigned>(end - p);
    if (rest <= 8)
        return ParseFloatWord(text, TailWord(begin, end), rest, negative, decimalMark);
    // Bytes 0 to 7 of the rest, and its last eight bytes at the top of a
    // word, the ones they share with the first eight masked to zero.
    const std::uint64_t lowBytes = LoadBytes<std::uint64_t>(p);
    const std::uint64_t highBytes = LoadBytes<std::uint64_t>(end - 8);
    std::uint64_t low = DigitValues(lowBytes);
    std::uint64_t high = DigitValues(highBytes) & (~std::uint64_t{0} << (8 * (16 - rest)));
    const std::uint64_t lowMask = NotDigits(low), highMask = NotDigits(high);
    unsigned fraction = 0;
    if ((lowMask | highMask) != 0) {
        // It must be the mark, and the only byte that is no digit; taken
        // out, the digits before it move up one byte, across the words
        // when it is in the second.
        if (lowMask != 0) {
            const unsigned other = FirstMarked(lowMask);
            if (static_cast<char>(lowBytes >> (8 * other)) != decimalMark ||
                ((lowMask & (lowMask - 1)) | highMask) != 0)
                return ParseFloatOther(text, decimalMark);
            low = WithoutMark(low, lowMask);
            fraction = rest - other - 1;
        } else {
            const unsigned other = FirstMarked(highMask);
            if (static_cast<char>(highBytes >> (8 * other)) != decimalMark ||
                (highMask & (highMask - 1)) != 0)
                return ParseFloatOther(text, decimalMark);
            high = WithoutMark(high, highMask) | (low >> 56) << (8 * (16 - rest));
            low <<= 8;
            fraction = 7 - other;
        }
    }
    const Extended scaled = DividedByPowerOfTen(
        EightDigitsValue(low) * kTens[rest - 8] + EightDigitsValue(high), fraction);
    return negative ? -scaled : scaled;
}

[[gnu::noinline]] Extended number_forms::ParseFloatDigitByDigit(std::string_view text,
                                                                char decimalMark) {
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
    if (scale > 0 && IsInf(a)) RejectFloat(text);
    return negative ? -a : a;
}

} // namespace ZORVIK_EXTENDED_ABI
} // namespace zorvik
