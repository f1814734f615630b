// Number texts: the only ways in which a text becomes a number or a number a
// text. Every digit these functions read or write is fixed by the exact
// extended arithmetic they use, so the program shows the same digits wherever
// it runs.
//
// FormatGeneral (15 significant digits), with DecimalMark '.':
//   0 -> "0"        0.5 -> "0.5"        2/3 -> "0.666666666666667"
//   1E15 -> "1E15"  1E14 -> "100000000000000"   0.0001 -> "0.0001"
//   0.00001 -> "1E-5"   -2.5 -> "-2.5"   inf -> "INF"   NaN -> "NAN"
// FormatExponent (pattern "#.################E-0", 17 significant digits):
//   0 -> "0E0"      12 -> "1.2E1"       0.5 -> "5E-1"
//   2/3 -> "6.6666666666666667E-1"      1E-28 -> "1E-28"   -2.5 -> "-2.5E0"
#pragma once

#include "base/Extended.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zorvik {
inline namespace ZORVIK_EXTENDED_ABI {

// The user's decimal separator, one byte, '.' by default. Written only by
// LoadNumberSettings; read as the default mark of the functions below.
extern char DecimalMark;

// Reads the decimal separator of the user's numeric locale (LC_ALL, then
// LC_NUMERIC, then LANG) without touching the process's own locale: the
// separator when it is one byte, else '.'.
void LoadNumberSettings();
// The same lookup, for the locale named. The empty name means the user's
// locale from the environment (LC_ALL, LC_NUMERIC, LANG), as the C library's
// locale functions take it; an unknown name gives '.'.
char DecimalMarkOfLocale(const std::string& localeName);

// Blanks, optional sign, decimal digits or "$" and hex digits, nothing after.
// Raises EConvertError "'<text>' is not a valid integer value".
std::int32_t ParseInt(std::string_view text);

// Blanks, sign, digits, the decimal mark, digits, exponent, blanks.
// Raises EConvertError "'<text>' is not a valid floating point value".
Extended ParseFloat(std::string_view text, char decimalMark);
inline Extended ParseFloat(std::string_view text) {
    return ParseFloat(text, DecimalMark);
}

// The append-style writers under both forms: each writes its text at `out`
// and returns the end of it, allocating nothing. `out` must have room for
// kNumberTextCapacity bytes: the text is shorter (25 bytes at most,
// "-1.2345678901234567E-4931"), but the writers store whole words of digits
// and may touch any byte of that room past the text's end.
inline constexpr std::size_t kNumberTextCapacity = 32;
char* FormatGeneralTo(char* out, Extended value, char decimalMark);
char* FormatExponentTo(char* out, Extended value, char decimalMark);

std::string FormatGeneral(Extended value, char decimalMark);
inline std::string FormatGeneral(Extended value) {
    return FormatGeneral(value, DecimalMark);
}

std::string FormatExponent(Extended value, char decimalMark);
inline std::string FormatExponent(Extended value) {
    return FormatExponent(value, DecimalMark);
}

// x * 10^n through the three tables of nearest-extended powers of ten; each
// step rounded. n is at most 4999 in this program; n <= -5120 gives zero and
// n >= 5120 overflows (any int is accepted).
Extended ScaleByPowerOfTen(Extended x, int n);

// The value as 0.d1..dn * 10^Scale, rounded half up to `precision` digits
// (at most 18) on its 18-digit string. Empty DigitString means zero.
struct TDecimalDigits {
    std::int16_t Scale = 0;
    bool IsNegative = false;
    std::string DigitString;
};
TDecimalDigits ToDecimalDigits(Extended value, int precision);

} // namespace ZORVIK_EXTENDED_ABI
} // namespace zorvik
