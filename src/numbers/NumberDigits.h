// Number texts at a number of digits the user chose: a count of significant
// digits, or of digits after the decimal mark (zorvik-convert's -d and
// --decimals). The window never writes these; it has the two forms of
// NumberForms.h alone.
//
// The digits are those of FormatGeneral and FormatExponent: the value's
// 18-digit string (the value as an 18-digit integer N and a scale, from the
// one procedure of NumberWrite.cpp), rounded once more to the digits asked
// for. Never through double, never from the value a second time.
//
// Rounding: half up on the 18-digit string. The digits after the last one
// kept are looked at as a decimal fraction of it: from one half (5, then
// anything) the last digit goes up, carrying as far as it must; below, they
// are dropped. "Up" is away from zero, so negative values round as their
// magnitudes do. A tie is decided as the 18 digits show it, so a decimal
// that was typed rounds as it reads: 9.995 is a little below 9.995 in
// binary, yet its 18 digits are 999500000000000000 and it rounds to 10.0.
//
// FormatDigitsTo (`digits` significant digits, 1 to 17; trailing zeros
// dropped; the layout of FormatGeneral, the exponent form from 1E15 up and
// below 1E-4, judged after rounding), with decimalMark '.':
//   3:  2/3 -> "0.667"        12345 -> "12300"       9.995 -> "10"
//       0.00012345 -> "0.000123"   999999999999999 -> "1E15"
//       1E15 -> "1E15"        -2.5 -> "-2.5"         0 -> "0"
//   1:  0.25 -> "0.3"         -0.25 -> "-0.3"        0.95 -> "1"
//   15: the same text as FormatGeneral, for every value
// FormatExponentDigitsTo (the same, in the form of FormatExponent):
//   3:  2/3 -> "6.67E-1"      12 -> "1.2E1"          9.995 -> "1E1"
//       0 -> "0E0"            -12345 -> "-1.23E4"
//   17: the same text as FormatExponent, for every value
// FormatDecimalsTo (exactly `decimals` digits after the mark, 0 to 30,
// trailing zeros kept; no mark for 0; digits past the 18th significant one,
// which the value does not carry, written as 0; a value that rounds to zero
// shown as zero, without a sign):
//   2:  2/3 -> "0.67"         2.5 -> "2.50"          0.125 -> "0.13"
//       9.995 -> "10.00"      -0.004 -> "0.00"       -0.005 -> "-0.01"
//       12345 -> "12345.00"   0 -> "0.00"
//   0:  2.5 -> "3"            0.4 -> "0"
//   30: 1E-20 -> "0.000000000000000000010000000000"
// From 1E18 up (judged after rounding), where the whole part has more digits
// than the value carries, FormatDecimalsTo writes what
// FormatExponentDecimalsTo does: the exponent form with `decimals` digits
// after the mark (`decimals` + 1 significant digits), zeros kept:
//   2:  2/3 -> "6.67E-1"      12 -> "1.20E1"         0 -> "0.00E0"
//       1E20 -> "1.00E20"     9.995 -> "1.00E1"
// Every form writes INF and NAN as FormatGeneral does.
#pragma once

#include "base/Extended.h"
#include "numbers/NumberForms.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace zorvik {
inline namespace ZORVIK_EXTENDED_ABI {

inline constexpr int kMostDigits = 17;   // -d: as many as FormatExponent shows
inline constexpr int kMostDecimals = 30; // --decimals

// As the writers of NumberForms.h: the text at `out`, its end returned,
// nothing allocated; `out` has room for kDigitsTextCapacity bytes (the
// longest text is 50: a sign, 18 digits, the mark and 30 decimals). The
// counts are taken into their ranges (1 to 17 digits, 0 to 30 decimals).
inline constexpr std::size_t kDigitsTextCapacity = 64;
char* FormatDigitsTo(char* out, Extended value, int digits, char decimalMark);
char* FormatExponentDigitsTo(char* out, Extended value, int digits, char decimalMark);
char* FormatDecimalsTo(char* out, Extended value, int decimals, char decimalMark);
char* FormatExponentDecimalsTo(char* out, Extended value, int decimals, char decimalMark);

// The form a result is written in: the window's two forms (the default), or
// either of them at a count of digits.
struct TNumberForm {
    enum class ECount : std::uint8_t { Default, Significant, Decimals };
    ECount Count = ECount::Default;
    int N = 0;             // the digits or decimals
    bool Exponent = false; // the exponent form
};

// `value` in `form`; `out` has room for kDigitsTextCapacity bytes. Inline,
// so that the default form costs a test of Count beside the two it had.
inline char* FormatNumberTo(char* out, Extended value, const TNumberForm& form, char decimalMark) {
    switch (form.Count) {
    case TNumberForm::ECount::Significant:
        return form.Exponent ? FormatExponentDigitsTo(out, value, form.N, decimalMark)
                             : FormatDigitsTo(out, value, form.N, decimalMark);
    case TNumberForm::ECount::Decimals:
        return form.Exponent ? FormatExponentDecimalsTo(out, value, form.N, decimalMark)
                             : FormatDecimalsTo(out, value, form.N, decimalMark);
    case TNumberForm::ECount::Default:
        break;
    }
    return form.Exponent ? FormatExponentTo(out, value, decimalMark)
                         : FormatGeneralTo(out, value, decimalMark);
}

std::string FormatNumber(Extended value, const TNumberForm& form, char decimalMark);
inline std::string FormatNumber(Extended value, const TNumberForm& form) {
    return FormatNumber(value, form, DecimalMark);
}

} // namespace ZORVIK_EXTENDED_ABI
} // namespace zorvik
