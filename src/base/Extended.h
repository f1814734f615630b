// 80-bit extended arithmetic with the program's floating-point faults.
//
// On x86-64 `long double` is the x87 extended format and the FPU rounds each
// operation to 64 significant bits, to nearest, ties to even. Division by zero,
// zero divided by zero and overflow are not left to the FPU's silent infinities:
// the checked operations below raise them with the program's texts. Underflow
// and inexact results raise nothing.
#pragma once

#include "Errors.h"

#include <cfloat>
#include <cmath>

namespace zorvik {

using Extended = long double;

static_assert(LDBL_MANT_DIG == 64, "Extended must have a 64-bit significand (x87 80-bit format)");
static_assert(LDBL_MAX_EXP == 16384, "Extended must have a 15-bit exponent");

// a / b, raising "Floating point division by zero" for x/0 and
// "Invalid floating point operation" for 0/0 (or any NaN result), and
// "Floating point overflow" when a finite quotient leaves the range.
Extended CheckedDivide(Extended a, Extended b);

// a * b, raising "Floating point overflow" when the product leaves the range
// and "Invalid floating point operation" for a NaN result.
Extended CheckedMultiply(Extended a, Extended b);

} // namespace zorvik
