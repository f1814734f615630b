// zorvik-convert: the window's conversions from the command line and from
// scripts. Results go to standard output, messages to standard error.
#include "Batch.h"
#include "CommandLineView.h"
#include "ConvTbl3.h"
#include "Errors.h"
#include "NumberForms.h"
#include "UnitNames.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using namespace zorvik;
using namespace zorvik::cli;

namespace {

constexpr const char* kProgram = "zorvik-convert";

// Exit codes, as the manual page gives them.
constexpr int kSuccess = 0;
constexpr int kConversionFailed = 1; // a value, an overflow, a batch line, output
constexpr int kUsage = 2;            // options, unknown units or classes, two classes

void Usage(std::FILE* to) {
    std::fprintf(to,
                 "Usage: %s [OPTION]... VALUE FROM TO\n"
                 "  or:  %s [OPTION]... --factor FROM TO\n"
                 "  or:  %s [OPTION]... [-]\n"
                 "  or:  %s --list [CLASS]\n",
                 kProgram, kProgram, kProgram, kProgram);
}

void Help() {
    Usage(stdout);
    std::fputs("Convert VALUE from unit FROM to unit TO with Zorvik's catalogue and its\n"
               "80-bit arithmetic, printing the digits the Zorvik window shows.\n"
               "With no VALUE, or with -, read lines of VALUE FROM TO from standard input\n"
               "(fields separated by tabs, or by blanks where the unit names allow only one\n"
               "split) and print one result per line.\n"
               "\n"
               "  -e, --exponent          show numbers in exponent form (the window's F-E)\n"
               "      --factor            print the factor from FROM to TO instead of a result\n"
               "      --list [CLASS]      list the classes, or the units of CLASS\n"
               "      --decimal-mark=C    read and write numbers with decimal mark C\n"
               "                          (default: the one of the user's numeric locale)\n"
               "  -h, --help              display this help and exit\n"
               "  -V, --version           output version information and exit\n"
               "\n"
               "Units are named as the window lists them, in any ASCII case; quote names\n"
               "with blanks, such as \"light year\". A negative VALUE may be written as is\n"
               "(-2.5) or after --.\n"
               "\n"
               "Exit status: 0 on success, 1 when a value does not convert (or, in batch\n"
               "mode, when any line failed), 2 for a usage error, an unknown unit or class,\n"
               "or units of two classes.\n"
               "\n"
               "Examples:\n"
               "  zorvik-convert 2.5 inch milimeter      prints 63.5\n"
               "  zorvik-convert -e --factor foot inch   prints 1.2E1\n"
               "  printf '1\\tlight year\\tmeter\\n' | zorvik-convert\n",
               stdout);
}

int UsageError(const std::string& message) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram,
                 message.c_str(), kProgram);
    return kUsage;
}

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    return code;
}

// A number rather than an option: "-5", "-.5", "-,5" (with that mark).
bool LooksLikeValue(std::string_view arg) {
    if (arg.size() < 2 || arg[0] != '-') return false;
    const char next = arg[1];
    return (next >= '0' && next <= '9') || next == '.' || next == DecimalMark;
}

struct TOptions {
    bool Exponent = false, Factor = false, List = false;
    std::vector<std::string> Operands;
};

// Several words where two unit names were expected: the one split that names
// two units, as in batch lines.
std::pair<std::string, std::string> UnitOperands(const TUnitNames& names,
                                                 const std::vector<std::string>& words) {
    if (words.size() == 2) return {words[0], words[1]};
    std::string joined;
    for (const std::string& word : words)
        joined += (joined.empty() ? "" : " ") + word;
    return SplitUnitPair(names, joined);
}

int List(const TUnitNames& names, const TOptions& options) {
    if (options.Operands.size() > 1) return UsageError("--list takes at most one CLASS");
    if (options.Operands.empty()) {
        for (const std::uint16_t c : names.Classes())
            std::printf("%s\n", names.ClassName(c).c_str());
        return kSuccess;
    }
    const std::uint16_t c = names.FindClass(options.Operands[0]);
    if (c == 0) {
        std::string known;
        for (const std::uint16_t each : names.Classes())
            known += (known.empty() ? "" : ", ") + names.ClassName(each);
        return Fail(kUsage, "unknown class '" + options.Operands[0] + "'; the classes: " + known);
    }
    for (std::uint16_t k = 0; k < ConvTbl3::UnitClasses[c].Count; ++k)
        std::printf("%s\n", ConvTbl3::UnitSources[ConvTbl3::UnitClasses[c].First + k].Name.c_str());
    return kSuccess;
}

int Run(const TOptions& options) {
    TCommandLineView view(options.Exponent);
    const TUnitNames names;
    const std::vector<std::string>& operands = options.Operands;
    if (options.List) return List(names, options);
    if (options.Factor) {
        if (operands.size() < 2) return UsageError("--factor needs FROM and TO");
        const auto [from, to] = UnitOperands(names, operands);
        view.Choose(names.Resolve(from, to));
        std::printf("%s\n", view.FactorText().c_str());
        return kSuccess;
    }
    if (operands.empty() || (operands.size() == 1 && operands[0] == "-")) {
        const long failed = RunBatch(view, names, stdin, stdout, stderr, kProgram);
        if (failed < 0)
            return Fail(kConversionFailed, "write error: " + std::string(std::strerror(errno)));
        if (std::ferror(stdin))
            return Fail(kConversionFailed, "read error: " + std::string(std::strerror(errno)));
        return failed == 0 ? kSuccess : kConversionFailed;
    }
    if (operands.size() < 3) return UsageError("expected VALUE FROM TO");
    const auto [from, to] = UnitOperands(names, {operands.begin() + 1, operands.end()});
    view.Choose(names.Resolve(from, to));
    std::printf("%s\n", view.Calc(operands[0]).c_str());
    return kSuccess;
}

} // namespace

int main(int argc, char** argv) {
    LoadNumberSettings();
    TOptions options;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-' || LooksLikeValue(arg)) {
            options.Operands.emplace_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-e" || arg == "--exponent") {
            options.Exponent = true;
        } else if (arg == "--factor") {
            options.Factor = true;
        } else if (arg == "--list") {
            options.List = true;
        } else if (arg == "--decimal-mark" || arg.rfind("--decimal-mark=", 0) == 0) {
            std::string_view mark;
            if (arg == "--decimal-mark") {
                if (++i == argc) return UsageError("option '--decimal-mark' requires an argument");
                mark = argv[i];
            } else {
                mark = arg.substr(std::strlen("--decimal-mark="));
            }
            // One byte that cannot be part of a number's other parts.
            if (mark.size() != 1 || std::strchr("0123456789+-eE \t", mark[0]))
                return UsageError("the decimal mark must be one character other than a digit, "
                                  "a sign, 'E' or a blank");
            DecimalMark = mark[0];
        } else if (arg == "-h" || arg == "--help") {
            Help();
            return kSuccess;
        } else if (arg == "-V" || arg == "--version") {
            std::printf("%s (Zorvik) %s\n", kProgram, ZORVIK_VERSION);
            return kSuccess;
        } else {
            return UsageError("unrecognized option '" + std::string(arg) + "'");
        }
    }
    if (options.List + options.Factor > 1)
        return UsageError("--list and --factor exclude each other");
    try {
        const int code = Run(options);
        if (std::fflush(stdout) != 0) return Fail(kConversionFailed, "write error");
        return code;
    } catch (const EUsageError& e) {
        return Fail(kUsage, e.what());
    } catch (const Exception& e) {
        return Fail(kConversionFailed, e.Message());
    }
}
