// Reading number texts: ParseInt and ParseFloat, and the public scaling by
// a power of ten.
//
// The arithmetic is deliberately naive and fixed: digits are accumulated one
// at a time in extended precision and scaled by at most three table powers of
// ten, each step rounded. That, and not the mathematically nearest value, is
// what decides the digits the program shows, so none of it may be "improved"
// without changing visible results.
#include "NumberForms.h"
#include "NumberFormsShared.h"

namespace zorvik {
inline namespace ZORVIK_EXTENDED_ABI {

using namespace number_forms;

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
    if (scale > 0 && IsInf(a)) RejectFloat(text);
    return negative ? -a : a;
}

} // namespace ZORVIK_EXTENDED_ABI
} // namespace zorvik
