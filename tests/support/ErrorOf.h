// The message of the program error an operation raised, "" when it raised
// none: lets a table of cases state the expected error as a plain text.
// ErrorOf<E> catches the errors of type E instead of the program's own.
#pragma once

#include "base/Errors.h"

#include <functional>
#include <string>
#include <type_traits>

namespace zorvik::testing {

template <typename E = Exception> std::string ErrorOf(const std::function<void()>& op) {
    try {
        op();
    } catch (const E& e) {
        if constexpr (std::is_base_of_v<Exception, E>)
            return e.Message();
        else
            return e.what();
    }
    return "";
}

} // namespace zorvik::testing
