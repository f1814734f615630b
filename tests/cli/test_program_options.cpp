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
