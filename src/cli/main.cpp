// zorvik-convert: the window's conversions from the command line and from
// scripts. Results go to standard output, messages to standard error.
#include "base/Errors.h"
#include "base/ShownText.h"
#include "catalogue/ConvTbl3.h"
#include "cli/Batch.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "numbers/NumberForms.h"
#include "quantity/QuantityForms.h"
#include "query/CommandLineView.h"
#include "query/QuantityText.h"
#include "query/UnitNames.h"
#include "query/UnitPairText.h"

#include <string>
#include <vector>

#include <unistd.h>

using namespace zorvik;
using namespace zorvik::cli;
using namespace zorvik::query;

namespace {

// One spelling for the messages, the usage text, the batch calls and ParseOptions, so that they
// name the program alike whatever path it was started by.
constexpr const char* kProgram = "zorvik-convert";

// Exit codes, as the manual page gives them.
constexpr int kSuccess = 0;
constexpr int kConversionFailed = 1; // a value, an overflow, a batch line, output
constexpr int kUsage = 2;            // options, unknown units or classes, two classes

// Built before main runs; kProgram is constexpr and so already has its value by then.
const std::string kTryHelp = std::string("Try '") + kProgram + " --help' for more information.\n";

// Also the opening of Help(), so a form added here shows in both. The std::string copy makes each
// + a string concatenation, since two string literals cannot be added.
std::string Usage() {
    const std::string p = kProgram;
    return "Usage: " + p + " [OPTION]... VALUE FROM TO\n" + "  or:  " + p +
           " [OPTION]... --factor FROM TO\n" + "  or:  " + p + " [OPTION]... [-]\n" +
           "  or:  " + p + " --list[=CLASS]\n" + "  or:  " + p + " --names[=CLASS]\n";
}

// In the last example the backslashes are doubled so that the reader sees \t and \n, which the
// shell's printf then turns into the tabs and line end that batch input needs.
std::string Help() {
    return Usage() +
           "Convert VALUE from unit FROM to unit TO at the units' published values, in\n"
           "Zorvik's 80-bit arithmetic and number forms: SI prefixes (km, kPa, MW),\n"
           "compounds (L/min, W/(m2 K), lbf*ft/s), temperatures (degF, degC, K) and\n"
           "their intervals (delta_degC), gauge and absolute pressures (psig, bara).\n"
           "With --catalogue, use the window's catalogue and print its digits.\n"
           "Values may be expressions: feet and inches (5'10\"), fractions (1 1/2 in),\n"
           "sums (5 ft 10 in, 3 ft + 4 in), products (5 kg * 9.81 m/s2), powers\n"
           "((2 m)^2); TO may be a form: ft+in, h+min+s, lb+oz, \"° ′ ″\", in/64. With no\n"
           "TO, an expression is answered in SI units.\n"
           "With no VALUE, or with -, read lines of VALUE FROM TO from standard input\n"
           "(fields separated by tabs, or by blanks where the unit names allow only one\n"
           "split, with or without \"to\" or \"in\" between them) and print one result per\n"
           "line, each as soon as its line arrives.\n"
           "\n"
           "      --catalogue         convert with the window's catalogue, giving its digits\n"
           "      --fraction=N        write inches as whole numbers and Nths (2, 4 ... 128)\n"
           "  -e, --exponent          show numbers in exponent form (the window's F-E)\n"
           "  -d, --digits=N          show N significant digits (1 to 17)\n"
           "      --decimals=N        show N digits after the decimal mark (0 to 30);\n"
           "                          both round half up, and not with --catalogue\n"
           "      --factor            print the factor from FROM to TO instead of a result\n"
           "      --list[=CLASS]      list the classes, or the units of CLASS\n"
           "      --names[=CLASS]     list the units of CLASS (or of every class), each\n"
           "                          with a tab and the other names it is read by\n"
           "      --decimal-mark=C    read and write numbers with decimal mark C, one\n"
           "                          ASCII character (default: the one of the user's\n"
           "                          numeric locale)\n"
           "  -h, --help              display this help and exit\n"
           "  -V, --version           output version information and exit\n"
           "\n"
           "Units are named as the window lists them, in any ASCII case, or as people\n"
           "write them: symbols (mm, lbf, kWh, psi), plurals (feet), other spellings\n"
           "(millimetre), powers (m2, m^2, sq ft, cubic meter) and compounds (km/h,\n"
           "km per hour, N*m, ft lbf, g/cm3); --names shows them. Quote names with\n"
           "blanks, such as \"light year\". A negative VALUE may be written as is\n"
           "(-2.5) or after --. Unquoted names may be split by \"to\" (or, after a\n"
           "VALUE, \"in\"): 2.5 inch to milimeter. Without --decimal-mark, a VALUE\n"
           "with the other mark (2,5 where the mark is .) is read as a decimal,\n"
           "unless it may be digit grouping (1,000), which is refused.\n"
           "\n"
           "Exit status: 0 on success, 1 when a value does not convert, when output\n"
           "cannot be written (or, in batch mode, when any line failed), 2 for a usage\n"
           "error, an unknown unit or class, or units of two classes.\n"
           "\n"
           "Examples:\n"
           "  zorvik-convert 2.5 inch milimeter      prints 63.5\n"
           "  zorvik-convert 100 kPa psi             prints 14.5037737730209\n"
           "  zorvik-convert 70 degF degC            prints 21.1111111111111\n"
           "  zorvik-convert --catalogue 1 acer \"foot ^ 2\"   prints 43559.3926743409\n"
           "  zorvik-convert -e --factor foot inch   prints 1.2E1\n"
           "  zorvik-convert -d 4 30 psi bar         prints 2.068\n"
           "  zorvik-convert --decimals=2 1 ft in    prints 12.00\n"
           "  zorvik-convert 2.5 inch in milimeter   prints 63.5\n"
           "  printf '1\\tlight year\\tmeter\\n' | zorvik-convert\n";
}

// Hands back the code it was given, so that a caller can report and leave in one return statement.
// WriteMessage drops its own failures, so a closed standard error does not change the exit code.
int Fail(int code, const std::string& message) {
    WriteMessage(STDERR_FILENO, std::string(kProgram) + ": " + message + "\n");
    return code;
}

int UsageError(const std::string& message) {
    // An empty message comes from an EOptionError whose reason the C library has already printed;
    // the hint to --help still follows it.
    if (!message.empty())
        WriteMessage(STDERR_FILENO, std::string(kProgram) + ": " + message + "\n");
    WriteMessage(STDERR_FILENO, kTryHelp);
    return kUsage;
}

// The operands that name the two units: two names as given, or several
// words read as batch lines (and the desktop search) read them.
TUnitPair UnitOperands(const TUnitNames& names, const std::vector<std::string>& words,
                       ESeparators separators) {
    // Two words are taken as whole names, so a quoted "light year" stays one name and no separator
    // is looked for.
    if (words.size() == 2) return names.Resolve(words[0], words[1]);
    // Other counts lose their word borders here: light, year, to, meter become "light year to
    // meter", and ResolveUnitText finds where FROM ends.
    std::string joined;
    for (const std::string& word : words)
        joined += (joined.empty() ? "" : " ") + word;
    return ResolveUnitText(names, joined, separators);
}

// Gathers the whole listing in one string and writes it once at the end, so a refused or unknown
// class leaves standard output empty. Classes are handled by index, and names.ClassName gives the
// text for one.
int List(const TUnitNames& names, const TOptions& options) {
    std::vector<std::string> operands = options.Operands;
    // --list=CLASS and --list CLASS come to the same thing: the option's value is put before the
    // operands. Given both, the list holds two names and is refused below.
    if (options.ListClass) operands.insert(operands.begin(), *options.ListClass);
    if (operands.size() > 1)
        return UsageError(std::string(options.Names ? "--names" : "--list") +
                          " takes at most one CLASS");
    std::string out;
    // A unit as --list shows it; with --names, a tab and its other names.
    const auto unitLine = [&](std::uint16_t c, std::uint16_t unit) {
        out += ConvTbl3::UnitSources[unit].Name;
        // The tab comes before the first other name and a comma before those after it: a unit with
        // the other names a and b gives "unit", a tab, then "a, b". A unit with no other names
        // gets no tab.
        const char* separator = "\t";
        if (options.Names)
            for (const std::string& other : names.OtherNamesOf({unit, c})) {
                out += separator + other;
                separator = ", ";
            }
        out += "\n";
    };
    // A class's units are neighbours in UnitSources: with First 10 and Count 3 the rows are 10, 11
    // and 12. The sum is computed as int and cast back to the table's 16-bit index.
    const auto classUnits = [&](std::uint16_t c) {
        for (std::uint16_t k = 0; k < ConvTbl3::UnitClasses[c].Count; ++k)
            unitLine(c, static_cast<std::uint16_t>(ConvTbl3::UnitClasses[c].First + k));
    };
    // --names without a class runs through the units of all the classes, with no heading between
    // one class and the next, so that a script can read every line alike.
    if (operands.empty() && options.Names) {
        for (const std::uint16_t c : names.Classes())
            classUnits(c);
        WriteAll(STDOUT_FILENO, out);
        return kSuccess;
    }
    // Plain --list stops at the class names; their units need a CLASS.
    if (operands.empty()) {
        for (const std::uint16_t c : names.Classes())
            out += names.ClassName(c) + "\n";
        WriteAll(STDOUT_FILENO, out);
        return kSuccess;
    }
    const std::uint16_t c = names.FindClass(operands[0]);
    // Index 0 is FindClass's answer for a name it does not know, so it must not reach classUnits.
    // The message carries the known classes, which saves a second run with --list.
    if (c == 0) {
        std::string known;
        for (const std::uint16_t each : names.Classes())
            known += (known.empty() ? "" : ", ") + names.ClassName(each);
        return Fail(kUsage, "unknown class " + Quoted(operands[0]) + "; the classes: " + known);
    }
    classUnits(c);
    WriteAll(STDOUT_FILENO, out);
    return kSuccess;
}

// The conversion the unit operands name, read by the quantity reader: two
// names as given, or several words split as batch lines split them.
quantity::TUnitConversion QuantityOperands(const std::vector<std::string>& words,
                                           ESeparators separators) {
    // Filled in by whichever reader succeeds, while why receives the reason when one fails. A
    // failure leaves as EUsageError, which main turns into exit code 2.
    quantity::TUnitConversion conversion;
    std::string why;
    if (words.size() == 2 && ReadQuantityNames(words[0], words[1], conversion, why))
        return conversion;
    std::string joined;
    for (const std::string& word : words)
        joined += (joined.empty() ? "" : " ") + word;
    // Reached with one word, as from a pasted line, or with three or more. Two words skip this
    // reader even when their names failed: they were given as separate names and are not joined
    // and split anew.
    if (words.size() != 2 && !ReadQuantityPair(joined, separators, conversion, why))
        throw EUsageError(why);
    // With two words, control gets here after ReadQuantityNames has failed, so why holds its
    // reason.
    if (words.size() == 2) throw EUsageError(why);
    return conversion;
}

// Lines read from a terminal: a person sits there, and a program that waits
// without a word looks stuck. Said once; a pipe gets nothing.
void AnnounceBatch() {
    // Standard output is not asked about: with the results redirected to a file, a person at the
    // terminal still gets this line, and the file does not.
    AnnounceTerminalInput(STDIN_FILENO, STDERR_FILENO,
                          std::string(kProgram) +
                              ": reading VALUE FROM TO lines from the terminal; end with Ctrl+D\n");
}

// What the answer took where it had a choice to make, said beside it.
void WriteNote(const quantity::TUnitConversion& conversion) {
    // Goes to standard error so that a script capturing the result gets the number alone. The
    // callers write the result first, so a failed write raises before any note appears.
    if (!conversion.Note.empty())
        WriteMessage(STDERR_FILENO, std::string(kProgram) + ": note: " + conversion.Note + "\n");
}

// The converter at the units' published values: every unit the quantity
// reader knows, with prefixes, compounds, temperatures and gauge pressures.
int RunQuantityConversion(const TOptions& options);

// The operands as an expression of quantities: "3 ft + 4 in cm", "5'10\" m",
// "1.8 m to ft+in", "5 kg * 9.81 m/s2".
int RunExpression(const TOptions& options, const std::vector<std::string>& operands) {
    // The shell has already split the expression at blanks; joining with single blanks lets 3 ft +
    // 4 in cm read the same whether it was quoted or not.
    std::string joined;
    for (const std::string& word : operands)
        joined += (joined.empty() ? "" : " ") + word;
    // The reader gets its settings through this struct. DecimalMark is the program-wide mark,
    // which main has replaced by then if --decimal-mark was given.
    quantity::TAnswerStyle style;
    style.Form = NumberFormOf(options);
    style.Fraction = options.Fraction;
    style.DecimalMark = DecimalMark;
    std::string answer, why;
    if (!quantity::AnswerExpression(joined, style, answer, why)) throw EUsageError(why);
    WriteAll(STDOUT_FILENO, answer + "\n");
    return kSuccess;
}

// Texts that only an expression reads go to the expression reader, the
// rest to VALUE FROM TO, never both: what read before reads the same.
int RunQuantity(const TOptions& options) {
    const std::vector<std::string>& operands = options.Operands;
    // The same test stands in RunQuantityConversion, which does the batch work; here it keeps
    // empty input and "-" away from the expression test. Change both together.
    const bool batch = operands.empty() || (operands.size() == 1 && operands[0] == "-");
    if (!options.Factor && !batch) {
        std::string joined;
        for (const std::string& word : operands)
            joined += (joined.empty() ? "" : " ") + word;
        // Of the two paths, RunExpression alone passes Fraction on, so a --fraction above 0 goes
        // there even for a plain VALUE FROM TO.
        if (options.Fraction > 0 || quantity::IsExpressionText(joined)) return RunExpression(options, operands);
    }
    return RunQuantityConversion(options);
}

int RunQuantityConversion(const TOptions& options) {
    // A mark given on the command line settles how values are read; without one, a value may use
    // either mark, as in 2,5 where the mark is a point.
    const bool eitherMark = !options.DecimalMark;
    std::vector<std::string> operands = options.Operands;
    // Tested before the batch case, so --factor without units is a usage error and does not wait
    // on standard input.
    if (options.Factor) {
        if (operands.size() < 2) return UsageError("--factor needs FROM and TO");
        // No VALUE comes first here, so "to" is the one separator word taken, and "in" is left to
        // be read as a unit name.
        const quantity::TUnitConversion conversion = QuantityOperands(operands, ESeparators::To);
        WriteAll(STDOUT_FILENO, FormatNumber(conversion.Factor, NumberFormOf(options)) + "\n");
        WriteNote(conversion);
        return kSuccess;
    }
    if (operands.empty() || (operands.size() == 1 && operands[0] == "-")) {
        AnnounceBatch();
        // The batch returns how many lines failed. One bad line among many makes the exit code 1,
        // though the other results have been written.
        const long failed = RunQuantityBatch(NumberFormOf(options), eitherMark, STDIN_FILENO,
                                             STDOUT_FILENO, STDERR_FILENO, kProgram);
        return failed == 0 ? kSuccess : kConversionFailed;
    }
    if (operands.size() == 1) {
        // A whole conversion pasted as one argument: "2.5 inch to mm".
        const std::string line = operands[0];
        // The search starts at the first character that is not blank, so leading blanks do not end
        // the value early. For " 2.5 inch to mm" that is index 1 and the blank is at 4: the value
        // is "2.5" and the rest "inch to mm". Text of blanks alone finds nothing and is refused.
        const std::size_t blank = line.find_first_of(" \t", line.find_first_not_of(" \t"));
        if (blank == std::string::npos) return UsageError("expected VALUE FROM TO");
        operands = {line.substr(line.find_first_not_of(" \t"), blank - line.find_first_not_of(" \t")),
                    line.substr(blank + 1)};
        // Units are resolved before the value is read, so when both are wrong the units are what
        // gets reported.
        const quantity::TUnitConversion conversion =
            QuantityOperands({operands[1]}, ESeparators::ToOrIn);
        WriteAll(STDOUT_FILENO,
                 QuantityResult(conversion, ReadQuantityValue(operands[0], eitherMark),
                                NumberFormOf(options)) + "\n");
        WriteNote(conversion);
        return kSuccess;
    }
    // Counts of none and one have been dealt with above, so this refuses exactly two operands,
    // which lack a VALUE, FROM or TO.
    if (operands.size() < 3) return UsageError("expected VALUE FROM TO");
    // For 2.5 inch in milimeter the three words after the value are joined and split at "in"; for
    // 2.5 inch milimeter the two are taken as names directly.
    const quantity::TUnitConversion conversion =
        QuantityOperands({operands.begin() + 1, operands.end()}, ESeparators::ToOrIn);
    WriteAll(STDOUT_FILENO, QuantityResult(conversion, ReadQuantityValue(operands[0], eitherMark),
                                           NumberFormOf(options)) +
                                "\n");
    WriteNote(conversion);
    return kSuccess;
}

// Decides which converter runs. Help and version come first and need no unit tables; plain
// conversions leave for the quantity reader, and what follows serves --list and --catalogue
// through the view and the unit names.
int Run(const TOptions& options) {
    if (options.Help) {
        WriteAll(STDOUT_FILENO, Help());
        return kSuccess;
    }
    if (options.Version) {
        WriteAll(STDOUT_FILENO, std::string(kProgram) + " (Zorvik) " ZORVIK_VERSION "\n");
        return kSuccess;
    }
    if (options.List && options.Factor) return UsageError("--list and --factor exclude each other");
    if (!options.List && !options.Catalogue) return RunQuantity(options);
    TCommandLineView view(options.Exponent);
    // A mark given is the one mark read; else either, where it can be read.
    view.ReadEitherMark(!options.DecimalMark);
    const TUnitNames names;
    const std::vector<std::string>& operands = options.Operands;
    if (options.List) return List(names, options);
    if (options.Factor) {
        if (operands.size() < 2) return UsageError("--factor needs FROM and TO");
        // The view holds the chosen pair, so Choose has to come before FactorText, and likewise
        // before Calc below.
        view.Choose(UnitOperands(names, operands, ESeparators::To));
        WriteAll(STDOUT_FILENO, view.FactorText() + "\n");
        return kSuccess;
    }
    if (operands.empty() || (operands.size() == 1 && operands[0] == "-")) {
        AnnounceBatch();
        const long failed =
            RunBatch(view, names, STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO, kProgram);
        return failed == 0 ? kSuccess : kConversionFailed;
    }
    // A whole conversion in one argument is refused here, unlike in RunQuantityConversion, which
    // splits it.
    if (operands.size() < 3) return UsageError("expected VALUE FROM TO");
    view.Choose(UnitOperands(names, {operands.begin() + 1, operands.end()}, ESeparators::ToOrIn));
    WriteAll(STDOUT_FILENO, view.Calc(operands[0]) + "\n");
    return kSuccess;
}

} // namespace

// Sets the number settings, reads the options, runs, then closes the output. Errors below are
// raised, not returned, and the type caught here picks the exit code.
int main(int argc, char** argv) {
    LoadNumberSettings();
    try {
        const TOptions options = ParseOptions(argc, argv, kProgram);
        // Must follow LoadNumberSettings, so that the mark from the command line is the one left
        // standing, and precede Run, which reads and writes numbers with it.
        if (options.DecimalMark) DecimalMark = *options.DecimalMark;
        const int code = Run(options);
        // Closed before the code is returned, because a write may be found to have failed only
        // now: the EIoError then turns even a 0 from Run into exit code 1.
        CloseOutput(STDOUT_FILENO);
        return code;
    } catch (const EOptionError& e) {
        return UsageError(e.what());
    } catch (const EIoError& e) {
        return Fail(kConversionFailed, e.what());
    } catch (const EUsageError& e) {
        // Unlike a wrong option, an unreadable unit or expression gets its reason without the
        // --help hint, with the same exit code 2.
        return Fail(kUsage, e.what());
    } catch (const Exception& e) {
        return Fail(kConversionFailed, e.Message());
    }
}
