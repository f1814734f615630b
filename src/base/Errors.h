// The program's error types. Each carries the exact message the user sees in
// the application's error box; commands throw them and the application's one
// dispatcher catches and reports them.
#pragma once

#include <stdexcept>
#include <string>

namespace zorvik {

// Base of every error the program raises on purpose. ClassName() is what the
// "Application Error" box names when an error escapes start-up.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message), message_(message) {}
    // The whole message, even where it holds a NUL byte (what() stops there).
    const std::string& Message() const { return message_; }
    virtual const char* ClassName() const { return "Exception"; }

private:
    std::string message_;
};

#define ZORVIK_ERROR_CLASS(Name, Base)                                                             \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        using Base::Base;                                                                          \
        const char* ClassName() const override { return #Name; }                                   \
    };

// A number text that does not parse.
ZORVIK_ERROR_CLASS(EConvertError, Exception)
// A fixed-bound index or a 16-bit store out of range.
ZORVIK_ERROR_CLASS(ERangeError, Exception)
// Checked integer arithmetic that overflowed.
ZORVIK_ERROR_CLASS(EIntOverflow, Exception)
// Extended-precision faults.
ZORVIK_ERROR_CLASS(EMathError, Exception)
ZORVIK_ERROR_CLASS(EZeroDivide, EMathError)
ZORVIK_ERROR_CLASS(EInvalidOp, EMathError)
ZORVIK_ERROR_CLASS(EOverflow, EMathError)
// The notification area refused the icon.
ZORVIK_ERROR_CLASS(EOutOfResources, Exception)

#undef ZORVIK_ERROR_CLASS

// A fault of the command line rather than of a number: an unknown unit or
// class, units that do not convert, a line that does not split. Exit code 2
// when it ends a single conversion. Not an Exception: the window never
// raises it.
class EUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* SRangeError = "Range check error";
inline constexpr const char* SIntOverflow = "Integer overflow";
inline constexpr const char* SZeroDivide = "Floating point division by zero";
inline constexpr const char* SInvalidOp = "Invalid floating point operation";
inline constexpr const char* SOverflow = "Floating point overflow";
inline constexpr const char* SInvalidInteger = "'%s' is not a valid integer value";
inline constexpr const char* SInvalidFloat = "'%s' is not a valid floating point value";
inline constexpr const char* SOutOfResources = "Cannot create shell notification icon";

// Fills the one "%s" of a message pattern with text, unchanged.
std::string FormatMessage(const char* pattern, const std::string& text);

[[noreturn]] void RaiseRangeError();
[[noreturn]] void RaiseIntOverflow();

} // namespace zorvik
