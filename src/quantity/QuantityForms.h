// QuantityForms: answers in the forms drawings and clocks use, and the
// answer to an expression typed with or without a unit to give it in.
//   1.8 m to ft+in            5 ft 10.8661417322835 in
//   1.8 m to ft+in, 8ths      ≈ 5 ft 10 7/8 in   (≈: the value is not on the grid)
//   63.5 mm to in/64          2 1/2 in
//   5400 s to h+min+s         1 h 30 min 0 s
//   1 rad to ° ′ ″            57° 17′ 44.8062470963552″
//   5 kg * 9.81 m/s2          49.05 N   (no unit asked for: the SI unit)
#pragma once

#include "numbers/NumberDigits.h"
#include "quantity/QuantityExpression.h"

#include <string>
#include <string_view>

namespace zorvik::quantity {

// How a number of the answer is written: the general or the exponent form,
// with the digits or decimals asked for.
struct TAnswerStyle {
    TNumberForm Form;
    int Fraction = 0; // with a length in inches: the grid, 2 to 128 (--fraction); 0: none
    char DecimalMark = '.';
};

// The answer to `text`: an expression of quantities ("3 ft + 4 in",
// "5'10\"") followed by the unit or form to give it in ("cm", "to ft+in",
// "in/64"), or alone (then in SI units, with the unit named). False with
// `why` set when no reading converts, or more than one does differently.
bool AnswerExpression(std::string_view text, const TAnswerStyle& style, std::string& answer,
                      std::string& why);

// Whether `text` (a whole conversion, "VALUE FROM TO" or more) is one only
// the expression reader reads: an operator between quantities ("3 ft + 4
// in"), a "+" (a form: "ft+in"), a fraction ("1 1/2", "in/64"), the marks of
// feet and inches or of arc after a number ("5'10\""), a number after the
// first unit ("5 ft 10 in"). A VALUE FROM TO text never is: unit names hold
// no numbers.
bool IsExpressionText(std::string_view text);

// `si` written in the form `form` names ("ft+in", "h+min+s", "° ′ ″",
// "in/64", or one unit); false when `form` is none or of another dimension.
bool WriteInForm(const TQuantity& quantity, std::string_view form, const TAnswerStyle& style,
                 std::string& answer, std::string& why);

} // namespace zorvik::quantity
