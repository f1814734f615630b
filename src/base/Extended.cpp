// Checked extended division and multiplication.
#include "Extended.h"

namespace zorvik {

Extended CheckedDivide(Extended a, Extended b) {
    if (std::isnan(a) || std::isnan(b)) throw EInvalidOp(SInvalidOp);
    if (b == 0) {
        if (a == 0) throw EInvalidOp(SInvalidOp);
        throw EZeroDivide(SZeroDivide);
    }
    if (std::isinf(a) && std::isinf(b)) throw EInvalidOp(SInvalidOp);
    const Extended q = a / b;
    if (std::isinf(q) && !std::isinf(a)) throw EOverflow(SOverflow);
    return q;
}

Extended CheckedMultiply(Extended a, Extended b) {
    if (std::isnan(a) || std::isnan(b)) throw EInvalidOp(SInvalidOp);
    if ((std::isinf(a) && b == 0) || (std::isinf(b) && a == 0)) throw EInvalidOp(SInvalidOp);
    const Extended p = a * b;
    if (std::isinf(p) && !std::isinf(a) && !std::isinf(b)) throw EOverflow(SOverflow);
    return p;
}

} // namespace zorvik
