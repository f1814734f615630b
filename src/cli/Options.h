// Options: zorvik-convert's command line read with the C library's
// getopt_long, so that it behaves as GNU tools do: combined short options
// (-eh), unambiguous abbreviations of long ones (--fac), --opt=VALUE, and
// the C library's own messages for a wrong option.
#pragma once

#include "numbers/NumberDigits.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zorvik::cli {

// A command line that cannot run. An empty message: the C library has
// already said what is wrong.
class EOptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TOptions {
    bool Exponent = false, Factor = false, List = false, Help = false, Version = false;
    bool Names = false;                   // --names: --list with each unit's other names
    bool Catalogue = false;               // --catalogue: the window's catalogue and digits
    int Fraction = 0;                     // --fraction=N: inches in Nths; 0 for none
    std::optional<std::string> ListClass; // --list=CLASS, --names=CLASS
    std::optional<char> DecimalMark;
    std::optional<int> Digits;   // -d, --digits: significant digits
    std::optional<int> Decimals; // --decimals: digits after the mark
    std::vector<std::string> Operands;
};

// Reads `argv`, naming the program `program` in messages. An argument that
// starts with "-" and then neither a letter nor "-" is a value ("-2.5",
// "-.5", "-,5"), wherever it stands. Stops at --help or --version. Raises
// EOptionError.
TOptions ParseOptions(int argc, char** argv, const char* program);

// The form results and factors are written in: -e, and -d or --decimals.
TNumberForm NumberFormOf(const TOptions& options);

} // namespace zorvik::cli
