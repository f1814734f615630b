// Checked extended division and multiplication, one rule for both kinds of
// extended value.
#include "base/Extended.h"

namespace zorvik {

namespace {

// Operands are tested before the operation, so the result only has to be checked for overflow; the
// overloads below just choose the type.
template <class T> T Divide(T a, T b) {
    if (IsNaN(a) || IsNaN(b)) throw EInvalidOp(SInvalidOp);
    // Infinity over zero also ends here, as EZeroDivide.
    if (b == 0) {
        if (a == 0) throw EInvalidOp(SInvalidOp);
        throw EZeroDivide(SZeroDivide);
    }
    if (IsInf(a) && IsInf(b)) throw EInvalidOp(SInvalidOp);
    const T q = a / b;
    // An infinite a may return infinity; kExtendedMax / 0.5 raises.
    if (IsInf(q) && !IsInf(a)) throw EOverflow(SOverflow);
    return q;
}

template <class T> T Multiply(T a, T b) {
    if (IsNaN(a) || IsNaN(b)) throw EInvalidOp(SInvalidOp);
    if ((IsInf(a) && b == 0) || (IsInf(b) && a == 0)) throw EInvalidOp(SInvalidOp);
    const T p = a * b;
    if (IsInf(p) && !IsInf(a) && !IsInf(b)) throw EOverflow(SOverflow);
    return p;
}

} // namespace

#if ZORVIK_HAVE_X87_EXTENDED
long double CheckedDivide(long double a, long double b) {
    return Divide(a, b);
}
long double NotFiniteProduct(long double a, long double b) {
    return Multiply(a, b);
}
#endif

SoftExtended CheckedDivide(SoftExtended a, SoftExtended b) {
    return Divide(a, b);
}
// CheckedMultiply comes here once its product is not finite; infinity times a nonzero number still
// returns infinity.
SoftExtended NotFiniteProduct(SoftExtended a, SoftExtended b) {
    return Multiply(a, b);
}

} // namespace zorvik
