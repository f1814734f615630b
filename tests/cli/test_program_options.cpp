// The real zorvik-convert's command line as getopt_long users expect it, and
// what its messages show of the input they quote.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <string>

namespace zorvik {
namespace {

using testing::ExpectRuns;

const std::string kTryHelp = "Try 'zorvik-convert --help' for more information.\n";

TEST(ProgramOptions, AsGetoptLongReadsThem) {
    const std::string mark = "it must be one ASCII character other than a digit, a sign, 'E' "
                             "or a blank\n";
    ExpectRuns({
        // Short options combine; --help ends the reading.
        {{"-e", "--factor", "foot", "inch"}, "1.2E1\n", "", 0},
        {{"-eV"}, "zorvik-convert (Zorvik) " ZORVIK_VERSION "\n", "", 0},
        // Unambiguous abbreviations of long options.
        {{"--fac", "foot", "inch"}, "12\n", "", 0},
        {{"--exp", "--fa", "foot", "inch"}, "1.2E1\n", "", 0},
        {{"--dec=,", "0,5", "foot", "inch"}, "6\n", "", 0},
        {{"--vers"}, "zorvik-convert (Zorvik) " ZORVIK_VERSION "\n", "", 0},
        // Options after the operands, and -- before values.
        {{"foot", "--factor", "inch", "-e"}, "1.2E1\n", "", 0},
        {{"-e", "--", "-2", "foot", "inch"}, "-2.4E1\n", "", 0},
        // A class given to --list either way.
        {{"--list=volume time"},
         "meter ^ 3 / second\nfoot ^ 3 / minute\nfoot ^ 3 / second\ninch ^ 3 / minute\n"
         "yard ^ 3 / minute\ngallon ( U.S. liquid) / day\ngallon ( U.S. liquid) / minute\n",
         "",
         0},
        // A value that starts with "-" before the option that makes it one.
        {{"-,5", "--decimal-mark=,", "foot", "inch"}, "-6\n", "", 0},
        {{"--decimal-mark", ",", "-,5", "foot", "inch"}, "-6\n", "", 0},
        // The C library's own messages.
        {{"-x"}, "", "zorvik-convert: invalid option -- 'x'\n" + kTryHelp, 2},
        {{"-ex", "1", "foot", "inch"}, "", "zorvik-convert: invalid option -- 'x'\n" + kTryHelp, 2},
        {{"--exponent=3", "1", "foot", "inch"},
         "",
         "zorvik-convert: option '--exponent' doesn't allow an argument\n" + kTryHelp,
         2},
        {{"--factor=foot", "inch"},
         "",
         "zorvik-convert: option '--factor' doesn't allow an argument\n" + kTryHelp,
         2},
        {{"--bogus"}, "", "zorvik-convert: unrecognized option '--bogus'\n" + kTryHelp, 2},
        {{"--decimal-mark"},
         "",
         "zorvik-convert: option '--decimal-mark' requires an argument\n" + kTryHelp,
         2},
        {{"--list=Length", "Mass"},
         "",
         "zorvik-convert: --list takes at most one CLASS\n" + kTryHelp,
         2},
    });
    // The decimal mark: one byte that is a whole character, as given and as
    // the message shows it.
    const std::pair<std::string, std::string> marks[] = {
        {"٫", "٫"}, {"\xff", "\\xff"}, {"", ""}, {"\t", "\\t"}, {"5", "5"}, {"ab", "ab"}};
    for (const auto& [given, shown] : marks)
        ExpectRuns({{{"--decimal-mark=" + given, "1", "foot", "inch"},
                     "",
                     "zorvik-convert: invalid decimal mark '" + shown + "': " + mark + kTryHelp,
                     2}});
}

// -d and --decimals in every mode of the published values, the exponent form
// with them, and the counts and combinations refused. The rounding itself
// is the number forms' (tests/numbers): here, that each mode takes it.
// The length is the table's: one row a mode and count.
TEST(ProgramOptions, DigitsAndDecimalsInEveryMode) {
    const std::string p = testing::kPublished;
    const std::string digits = "it must be a whole number from 1 to 17\n" + kTryHelp;
    const std::string decimals = "it must be a whole number from 0 to 30\n" + kTryHelp;
    ExpectRuns({
        // Operands, a pasted query, the factor and batch lines.
        {{p, "-d", "4", "30", "psi", "bar"}, "2.068\n", "", 0},
        {{p, "--digits=3", "100 km/h to mph"}, "62.1\n", "", 0},
        {{p, "-d2", "--factor", "mile", "km"}, "1.6\n", "", 0},
        {{p, "--decimals=2", "--factor", "foot", "inch"}, "12.00\n", "", 0},
        {{p, "--decimals=3", "100", "km/h", "mph"}, "62.137\n", "", 0},
        {{p, "--decimals=0", "-"},
         "3\n\n-57\n",
         "zorvik-convert: line 2: expected VALUE FROM TO\n",
         1,
         "2.5 m m\nfoo\n-70 degF degC\n"},
        {{p, "-d", "3"}, "1.61\n21.1\n", "", 0, "1 mile km\n70\tdegF\tdegC\n"},
        // The exponent form: N significant digits; N digits after the mark.
        {{p, "-e", "-d", "3", "100", "km/h", "mph"}, "6.21E1\n", "", 0},
        {{p, "-e", "--decimals=2", "1", "m", "mm"}, "1.00E3\n", "", 0},
        {{p, "-ed", "17", "--factor", "lb", "kg"}, "4.5359237E-1\n", "", 0},
        // The mark given is the mark written.
        {{p, "--decimal-mark=,", "--decimals=2", "2,5", "m", "m"}, "2,50\n", "", 0},
        // Counts out of range, not numbers, both at once.
        {{p, "-d", "0", "1", "m", "m"},
         "",
         "zorvik-convert: invalid number of digits '0': " + digits,
         2},
        {{p, "--digits=18", "1", "m", "m"},
         "",
         "zorvik-convert: invalid number of digits '18': " + digits,
         2},
        {{p, "-d", "-3", "1", "m", "m"},
         "",
         "zorvik-convert: invalid number of digits '-3': " + digits,
         2},
        {{p, "-d", "3.0", "1", "m", "m"},
         "",
         "zorvik-convert: invalid number of digits '3.0': " + digits,
         2},
        {{p, "--decimals=31", "1", "m", "m"},
         "",
         "zorvik-convert: invalid number of decimals '31': " + decimals,
         2},
        {{p, "--decimals=", "1", "m", "m"},
         "",
         "zorvik-convert: invalid number of decimals '': " + decimals,
         2},
        {{p, "-d"}, "", "zorvik-convert: option requires an argument -- 'd'\n" + kTryHelp, 2},
        {{p, "-d", "3", "--decimals=2", "1", "m", "m"},
         "",
         "zorvik-convert: --digits and --decimals exclude each other\n" + kTryHelp,
         2},
        // The window has no such setting: --catalogue, its digits, refuses them.
        {{"-d", "3", "1", "foot", "inch"},
         "",
         "zorvik-convert: --digits does not apply with --catalogue, which gives the window's "
         "digits\n" +
             kTryHelp,
         2},
        {{"--decimals=1", "--factor", "foot", "inch"},
         "",
         "zorvik-convert: --decimals does not apply with --catalogue, which gives the window's "
         "digits\n" +
             kTryHelp,
         2},
        // --decimal-mark's abbreviations keep their meaning beside --decimals.
        {{p, "--decimal", ",", "0,5", "foot", "inch"}, "6\n", "", 0},
        {{p, "--deci=,", "--decim", "2", "0,5", "foot", "inch"},
         "",
         "zorvik-convert: invalid decimal mark '2': it must be one ASCII character other than a "
         "digit, a sign, 'E' or a blank\n" +
             kTryHelp,
         2},
    });
}

// Input quoted in a message is shown safely: control bytes and invalid UTF-8
// escaped, long texts cut. Lines say what they should hold.
TEST(ProgramOptions, MessagesShowInputSafely) {
    const std::string note = " (--list CLASS shows a class's units)\n";
    ExpectRuns({
        {{},
         "\n",
         "zorvik-convert: line 1: unknown unit 'fo\\x00ot'; closest names: 'foot'" + note,
         1,
         std::string("2\tfo\0ot\tinch\n", 13)},
        {{},
         "\n",
         "zorvik-convert: line 1: unknown unit '\\x1b[2Jfoot'" + note,
         1,
         "1 \x1b[2Jfoot inch\n"},
        {{},
         "\n",
         "zorvik-convert: line 1: '\\xe9\\u202E1' is not a valid floating point value\n",
         1,
         "\xe9\u202e"
         "1\tfoot\tinch\n"},
        {{"1", "foot", "inch\x07"},
         "",
         "zorvik-convert: unknown unit 'inch\\x07'; closest names: "
         "'inch'" +
             note,
         2},
        {{std::string(100, '9') + "x", "foot", "inch"},
         "",
         "zorvik-convert: '" + std::string(40, '9') + "…' is not a valid floating point value\n",
         1},
        {{"--list", "\x1b]0;title\x07"},
         "",
         "zorvik-convert: unknown class '\\x1b]0;title\\x07'; the classes: Mass, Length, Area, "
         "Volume, Pressure & Stress, Acceleration, Bending Moment, Energy, Bending Moment / "
         "Length, Energy / (area * time), Force, Force / Length, Light, Mass / Area, Mass / "
         "Time, Mass / Volume, Power, Time, Velocity, Volume Time\n",
         2},
        // A line names what it lacks; blanks and tabs at its end are no field.
        {{},
         "\n",
         "zorvik-convert: line 1: expected VALUE FROM TO, but 'foot' is one name: FROM "
         "or TO is missing\n",
         1,
         "4 foot\n"},
        {{}, "12\n24\n36\n", "", 0, "1\tfoot\tinch\t\n2 foot inch \t \n3\tfoot\tinch  \r\n"},
    });
}

// Names as input methods and file systems give them, and closest names from
// the class of the unit beside them.
TEST(ProgramOptions, NamesInDecomposedHangulAndClassAwareSuggestions) {
    const std::string note = " (--list CLASS shows a class's units)\n";
    // 근 and 평 as conjoining jamo (NFD), with and without a final.
    const std::string geun = "\u1100\u1173\u11ab", pyeong = "\u1111\u1167\u11bc";
    ExpectRuns({
        {{"1", geun, "kilogram"}, "0.6\n", "", 0},
        {{"--factor", "kilogram", geun}, "1.66666666666667\n", "", 0},
        {{}, "36.0030494445655\n", "", 0, "1 " + pyeong + " 평방자\n"},
        {{"1", "곤", "kilogram"},
         "",
         "zorvik-convert: unknown unit '곤'; closest names: '돈', '근', '관', '자', '간'" + note,
         2},
        // Names people type: a symbol, an abbreviation, a power in words.
        {{"1", "mile", "foot"}, "5280\n", "", 0},
        {{"1", "square", "meter", "acer"}, "0.000247108826727291\n", "", 0},
        {{"2", "kWh", "J"}, "7200000\n", "", 0},
        // A unit the catalogue lacks is said to be one, never read as another.
        {{"1", "hp", "watt"},
         "",
         "zorvik-convert: 'hp', the mechanical horsepower (550 ft\u00B7lbf/s), is a power unit "
         "the window's catalogue does not have; zorvik-convert converts it at its published "
         "value\n",
         2},
        // The gill is the US one, as the quantity reader reads it ("UK gill"
        // names the other).
        {{"1", "gill", "cup"}, "0.5\n", "", 0},
        {{"1", "UK gill", "gill"}, "1.20095085046507\n", "", 0},
    });
}

} // namespace
} // namespace zorvik
