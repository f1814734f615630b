// Writing number texts at a chosen count of digits: the 18-digit string of
// EighteenDigits.h rounded half up to that count, then laid out. Off the
// window's paths and the default ones, so written for plainness: a digit a
// byte.
#include "numbers/NumberDigits.h"

#include "numbers/EighteenDigits.h"
#include "numbers/NumberFormsShared.h"

#include <algorithm>
#include <cstring>

namespace zorvik {
inline namespace ZORVIK_EXTENDED_ABI {

using namespace number_forms;

namespace {

// A value's digits after rounding: 0.D * 10^Scale, D the Count digits of
// Digits (none for a value that shows as zero); digits past Count are zeros.
struct TRounded {
    char Digits[18];
    int Count = 0;
    int Scale = 0;
    bool Negative = false;
};

// The 18-digit string of a normal finite value rounded half up to `count`
// significant digits, or with `afterMark`, to `count` digits after the
// mark. Those may all lie below the value's first digit: where the first
// is the one after the last kept, it alone decides between 0 and one unit
// of the last place; further down, the value is zero.
TRounded Round(Extended value, const Look& look, int count, bool afterMark) {
    std::uint64_t whole;
    int e;
    EighteenDigits(value, look, whole, e);
    // After the mark, the scale before rounding gives the digits to keep: a
    // carry raises the scale by one and adds a zero at the end, no digit.
    const int keep = afterMark ? e + count : count;
    TRounded r;
    r.Negative = look.Negative;
    std::uint64_t kept;
    int digits;
    if (keep >= 18) {
        kept = whole, digits = 18;
    } else if (keep >= 1) {
        const std::uint64_t cut = kPowersOfTen[18 - keep];
        kept = whole / cut, digits = keep;
        if (whole % cut >= cut / 2 && ++kept == kPowersOfTen[keep]) {
            kept = kPowersOfTen[keep - 1]; // a carry out of the first digit
            ++e;
        }
    } else if (keep == 0 && whole >= kPowersOfTen[17] * 5) {
        kept = 1, digits = 1; // one unit of the place above the first digit
        ++e;
    } else {
        return r; // below half a unit of the last place asked for: zero
    }
    while (kept % 10 == 0) { // trailing zeros are the digits past Count
        kept /= 10;
        --digits;
    }
    for (int k = digits - 1; k >= 0; --k) {
        r.Digits[k] = static_cast<char>('0' + kept % 10);
        kept /= 10;
    }
    r.Count = digits;
    r.Scale = e;
    return r;
}

// Digit k of 0.D (k from 0): zeros before and after D.
inline char DigitAt(const TRounded& r, int k) {
    return k >= 0 && k < r.Count ? r.Digits[k] : '0';
}

inline char* Repeat(char* out, char c, int count) {
    for (int k = 0; k < count; ++k)
        *out++ = c;
    return out;
}

// "E", an optional "-" and the exponent's digits (|exponent| < 10000).
char* AppendExponent(char* out, int exponent) {
    *out++ = 'E';
    if (exponent < 0) *out++ = '-';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    char digits[4];
    int n = 0;
    for (int rest = magnitude; n == 0 || rest != 0; rest /= 10)
        digits[n++] = static_cast<char>('0' + rest % 10);
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

// d.ddd E x with `decimals` digits after the mark, or the digits there are
// when `decimals` is below 0; no mark without digits after it.
char* WriteExponentForm(char* out, const TRounded& r, int decimals, char decimalMark) {
    if (r.Negative) *out++ = '-';
    *out++ = DigitAt(r, 0);
    const int after = decimals < 0 ? r.Count - 1 : decimals;
    if (after > 0) *out++ = decimalMark;
    for (int k = 1; k <= after; ++k)
        *out++ = DigitAt(r, k);
    return AppendExponent(out, r.Count == 0 ? 0 : r.Scale - 1);
}

// Not a normal finite number: INF, NAN or zero (with the subnormals, which
// the default forms show as zero too). Null for a number to be written.
const char* Unwritten(Extended value, const Look& look) {
    if (look.Normal) return nullptr;
    if (const char* special = SpecialText(value)) return special;
    return "";
}

char* AppendText(char* out, const char* text) {
    const std::size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return out + length;
}

} // namespace

char* FormatDigitsTo(char* out, Extended value, int digits, char decimalMark) {
    const Look look = LookAt(value);
    if (const char* text = Unwritten(value, look)) return AppendText(out, *text ? text : "0");
    const TRounded r = Round(value, look, std::clamp(digits, 1, kMostDigits), false);
    // FormatGeneral's layouts, and its borders.
    if (r.Scale > 15 || r.Scale < -3) return WriteExponentForm(out, r, -1, decimalMark);
    if (r.Negative) *out++ = '-';
    if (r.Scale <= 0) {
        *out++ = '0';
        *out++ = decimalMark;
        out = Repeat(out, '0', -r.Scale);
        std::memcpy(out, r.Digits, static_cast<std::size_t>(r.Count));
        return out + r.Count;
    }
    for (int k = 0; k < std::max(r.Scale, r.Count); ++k) {
        if (k == r.Scale) *out++ = decimalMark;
        *out++ = DigitAt(r, k);
    }
    return out;
}

char* FormatExponentDigitsTo(char* out, Extended value, int digits, char decimalMark) {
    const Look look = LookAt(value);
    if (const char* text = Unwritten(value, look)) return AppendText(out, *text ? text : "0E0");
    return WriteExponentForm(out, Round(value, look, std::clamp(digits, 1, kMostDigits), false), -1,
                             decimalMark);
}

char* FormatExponentDecimalsTo(char* out, Extended value, int decimals, char decimalMark) {
    decimals = std::clamp(decimals, 0, kMostDecimals);
    const Look look = LookAt(value);
    TRounded r;
    if (const char* text = Unwritten(value, look)) {
        if (*text) return AppendText(out, text);
    } else {
        r = Round(value, look, decimals + 1, false);
    }
    return WriteExponentForm(out, r, decimals, decimalMark);
}

char* FormatDecimalsTo(char* out, Extended value, int decimals, char decimalMark) {
    decimals = std::clamp(decimals, 0, kMostDecimals);
    const Look look = LookAt(value);
    TRounded r;
    if (const char* text = Unwritten(value, look)) {
        if (*text) return AppendText(out, text);
    } else {
        r = Round(value, look, decimals, true);
        if (r.Scale > 18) return FormatExponentDecimalsTo(out, value, decimals, decimalMark);
    }
    if (r.Negative && r.Count != 0) *out++ = '-';
    if (r.Count == 0 || r.Scale <= 0) {
        *out++ = '0';
    } else {
        for (int k = 0; k < r.Scale; ++k)
            *out++ = DigitAt(r, k);
    }
    if (decimals > 0) *out++ = decimalMark;
    for (int k = 0; k < decimals; ++k)
        *out++ = DigitAt(r, r.Scale + k);
    return out;
}

std::string FormatNumber(Extended value, const TNumberForm& form, char decimalMark) {
    char text[kDigitsTextCapacity];
    return std::string(text, FormatNumberTo(text, value, form, decimalMark));
}

} // namespace ZORVIK_EXTENDED_ABI
} // namespace zorvik
