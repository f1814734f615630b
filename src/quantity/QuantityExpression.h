// QuantityExpression: quantities as drawings and sums write them, and
// arithmetic on them.
//   "5'10\""  "5′ 10″"  "5 ft 10 in"  "4'-8 3/8\""  "1 1/2 in"  "3/4\""  "2-1/2 in"
//   "1 h 30 min"  "2 lb 3 oz"  "3 ft + 4 in"  "5 kg * 9.81 m/s2"  "(2 m)^2"  "100 W * 3 h"
// A number, a fraction or a mixed number may carry a unit; quantities that
// follow one another with no operator add up ("5 ft 10 in"). "+", "-", "*",
// "/" (or "−", "×", "÷") between quantities stand with blanks around them
// ("10 m / 2 s"): written inside a unit they are the unit's ("m/s2"). Every
// step rounds to 64 significant bits in the extended arithmetic; the
// dimension is checked at every sum. A temperature inside an expression is
// an interval.
#pragma once

#include "quantity/UnitTable.h"

#include <string>
#include <string_view>

namespace zorvik::quantity {

struct TQuantity {
    Extended Value = 0; // in SI units
    TDimension Dimension;
};

// Reads and evaluates `text`, numbers read with `decimalMark`. False with
// `why` set for a text that is no quantity, a sum of two dimensions (naming
// both), or an arithmetic fault. `units` counts the units written (0: a bare
// number).
bool EvaluateQuantity(std::string_view text, char decimalMark, TQuantity& out, std::string& why,
                      int* units = nullptr);

// The SI unit an answer of this dimension is given in ("N"), or the base
// units it is made of ("kg·m⁻¹"); "" for a number.
std::string UsualUnit(const TDimension& dimension);

} // namespace zorvik::quantity
