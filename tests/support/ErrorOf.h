// The message of the program error an operation raised, "" when it raised
// none: lets a table of cases state the expected error as a plain text.
#pragma once

#include "Errors.h"

#include <functional>
#include <string>

namespace zorvik::testing {

inline std::string ErrorOf(const std::function<void()>& op) {
    try {
        op();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "";
}

} // namespace zorvik::testing
