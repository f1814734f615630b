// Message formatting and the raise helpers for the checked arithmetic.
#include "base/Errors.h"

namespace zorvik {

std::string FormatMessage(const char* pattern, const std::string& text) {
    std::string p(pattern);
    const auto at = p.find("%s");
    if (at == std::string::npos) return p;
    return p.substr(0, at) + text + p.substr(at + 2);
}

void RaiseRangeError() {
    throw ERangeError(SRangeError);
}
void RaiseIntOverflow() {
    throw EIntOverflow(SIntOverflow);
}

} // namespace zorvik
