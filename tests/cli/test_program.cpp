// The real zorvik-convert, run with arguments and standard input: its output,
// messages and exit codes, and every conversion of the catalogue checked
// against the window's own conversion commands.
#include "FakeUnitList.h"
#include "ProgramRun.h"
#include "TestLocale.h"
#include "catalogue/ConvTbl3.h"
#include "conversion/ConvTbl1.h"
#include "numbers/NumberForms.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace zorvik {
namespace {

using testing::ExpectRuns;
using testing::FakeUnitList;
using testing::RunProgram;
using testing::TRun;

// What the window shows: the user picks the class from the Convert menu,
// then the source and the destination unit, types the value and presses
// Calc (or reads the factor box).
class TWindow : public IConversionView {
public:
    // Clears the catalogue and the conversion state, which live outside this object, so that
    // nothing an earlier test left in them reaches this window. commands_ is handed the view while
    // the view is still being built, so FormCreate waits for the constructor's body, where the
    // text members its callbacks may write to exist.
    TWindow() : commands_(*this, source_, destination_) {
        ConvTbl3::ResetCatalogue();
        ConvTbl1::ResetConversionState();
        commands_.FormCreate();
    }
    // Puts the shared state back for whatever runs next in the process. A test may set DecimalMark
    // to ',' and leave it to this destructor to return it to '.'.
    ~TWindow() override {
        ConvTbl3::ResetCatalogue();
        ConvTbl1::ResetConversionState();
        DecimalMark = '.';
    }
    // Factor and result text for `value` converted between list rows.
    std::pair<std::string, std::string> Convert(const ConvTbl1::TClassCommand& command, int from,
                                                int to, const std::string& value, bool fe) {
        // Set before the first command runs, since the commands read the form and the typed value
        // back through FEChecked and InputText and would otherwise see those of the previous call.
        fe_ = fe;
        input_ = value;
        (commands_.*command.Handler)();
        // The class handler has to come first, because it fills the lists that the rows index. A
        // click handler takes no row itself, so Selected must hold the new row before it is
        // called; rows must lie within the class's list.
        source_.Selected = from;
        commands_.lboxSourceItemClick();
        destination_.Selected = to;
        commands_.lboxDestinationItemClick();
        try {
            // Calc reports a failure by throwing, and result_ would then still hold the text of an
            // earlier conversion.
            commands_.btnCalcClick();
        } catch (const Exception& e) {
            // The prefix keeps a failure from matching: the program prints an empty line for a
            // value it cannot convert, so a pair that throws here makes the comparison fail
            // instead of passing unnoticed.
            result_ = "error: " + e.Message();
        }
        // The pair holds copies, so a caller may keep it across later calls. After a failed Calc
        // the factor is whatever text was set last.
        return {factor_, result_};
    }
    // A reference to the live list, whose contents change when another class is picked; callers
    // that go on converting take a copy. The tests use these names for destination rows too, which
    // needs both lists in the same order.
    const std::vector<std::string>& Names() const { return source_.Items; }

private:
    int SourceSelectedIndex() const override { return source_.Selected; }
    int DestinationSelectedIndex() const override { return destination_.Selected; }
    void SetFactorText(const std::string& text) override { factor_ = text; }
    std::string InputText() const override { return input_; }
    void SetResultText(const std::string& text) override { result_ = text; }
    // The caption and the message boxes are dropped: neither is part of the texts compared with
    // the program's output.
    void SetClassCaption(const std::string&) override {}
    bool FEChecked() const override { return fe_; }
    void ShowMessage(const std::string&) override {}

    // The lists must stay declared before commands_: members are built in this order and destroyed
    // in reverse, so the lists exist when the constructor passes them on and outlive the commands.
    FakeUnitList source_, destination_;
    ConvTbl1::TConversionCommands commands_;
    std::string input_, factor_, result_;
    bool fe_ = false;
};

// Every pair of units of every class, in both forms and with both decimal
// marks, through batch mode: the program must print the window's digits.
TEST(Program, EveryConversionShowsTheWindowsDigits) {
    // Written with '.', and chosen to differ in kind: a whole number with a decimal part, a plain
    // decimal, a small negative, an 18-digit integer (longer than the 15 digits the plain form
    // shows) and a tiny value in exponent form.
    const std::vector<std::string> values = {"1.0", "2.5", "-0.001", "123456789012345678",
                                             "7E-300"};
    for (const char mark : {'.', ','}) {
        for (const bool fe : {false, true}) {
            // A window for each mark and form, so each round starts from reset state. The previous
            // one has put DecimalMark back to '.' by now, which is why the mark is set inside the
            // loop.
            TWindow window;
            // This reaches only the window, which runs in the test's own process. The program is a
            // separate process and is told the same mark by its option below.
            DecimalMark = mark;
            std::string input, expected, expectedFactors;
            std::vector<std::string> factorArgs;
            for (const auto& command : ConvTbl1::ClassCommands) {
                window.Convert(command, 0, 0, "1", fe); // fills the lists
                // Copied, because every Convert below picks the class again and so refills the
                // list that Names refers to.
                const std::vector<std::string> names = window.Names();
                // Ordered pairs, each unit with itself included: the 16 units of Length give 16 *
                // 16 pairs, and with five values 1280 lines.
                for (std::size_t from = 0; from < names.size(); ++from) {
                    for (std::size_t to = 0; to < names.size(); ++to) {
                        for (std::string value : values) {
                            // The copy is changed, not the table: "2.5" becomes "2,5" for both the
                            // window and the batch line, while "7E-300" has no mark and stays as
                            // it is.
                            if (mark == ',') std::replace(value.begin(), value.end(), '.', ',');
                            const auto [factor, result] = window.Convert(
                                command, static_cast<int>(from), static_cast<int>(to), value, fe);
                            // Tabs keep names with blanks, such as "light year", in one field.
                            // Input and expected text grow by one line together, so line n of the
                            // output answers line n of the input.
                            input += value + "\t" + names[from] + "\t" + names[to] + "\n";
                            expected += result + "\n";
                        }
                    }
                }
            }
            // Without kPublished in front the run uses the catalogue's values, the ones the window
            // converts with; at the published values the digits would differ.
            std::vector<std::string> args = {std::string("--decimal-mark=") + mark};
            if (fe) args.push_back("-e");
            // One run converts the whole catalogue for a mark and a form, so the test starts four
            // processes rather than one per conversion.
            const TRun run = RunProgram(args, input);
            EXPECT_EQ(run.Code, 0) << run.Err;
            // A line that failed would leave a message here, so this also shows that each line
            // converted.
            EXPECT_EQ(run.Err, "");
            // Compared as a plain truth value, so a mismatch reports the mark and the form instead
            // of printing both very long texts.
            EXPECT_TRUE(run.Out == expected) << "mark " << mark << ", F-E " << fe;
        }
    }
}

// The factor box's text for some pairs, compared with the window's.
TEST(Program, FactorIsTheFactorBoxText) {
    TWindow window;
    for (const auto& command : ConvTbl1::ClassCommands) {
        window.Convert(command, 0, 0, "1", false);
        const std::vector<std::string> names = window.Names();
        // One pair per class, from its last unit to its first; for Length that is "리" to "meter".
        // A class with a single unit would be converted to itself.
        const int last = static_cast<int>(names.size()) - 1;
        for (const bool fe : {false, true}) {
            // The "1" only gives Calc something to read. The factor depends on the pair and the
            // form, and the result goes unused.
            const auto [factor, result] = window.Convert(command, last, 0, "1", fe);
            std::vector<std::string> args = {"--factor", names[last], names[0]};
            // The option goes in front of --factor and the names, as a user would type it.
            if (fe) args.insert(args.begin(), "-e");
            const TRun run = RunProgram(args);
            EXPECT_EQ(run.Code, 0) << run.Err;
            // The program ends its answer with a newline that the factor box does not have.
            EXPECT_EQ(run.Out, factor + "\n") << names[last];
        }
    }
}

// By default the published values, every unit the quantity reader knows;
// --catalogue gives the window's digits for the same pair.
TEST(Program, PublishedValuesByDefault) {
    const std::string p = testing::kPublished;
    // The two acre rows show the difference between the values: 43560 published, 43559.3926743409
    // from the catalogue. Notes go to standard error and leave the exit code 0. A unit mismatch
    // exits 2 when it is the whole query but 1 when it is a line of a batch. In the fraction row
    // 1.8 m is 5 ft 10.866 in, nearest to 10 7/8, and the rounding brings the "≈".
    ExpectRuns({
        {{p, "1", "acre", "ft2"}, "43560\n", "", 0},
        {{p, "--catalogue", "1", "acer", "foot ^ 2"}, "43559.3926743409\n", "", 0},
        {{p, "100", "kPa", "psi"}, "14.5037737730209\n", "", 0},
        {{p, "-e", "70", "°F", "°C"}, "2.1111111111111111E1\n", "", 0},
        {{p, "--factor", "light year", "angstrom"}, "9.4607304725808E25\n", "", 0},
        {{p, "2.5 inch to mm"}, "63.5\n", "", 0}, // a whole query as one argument
        {{p, "1", "pounds", "per", "square", "inch", "kPa"}, "6.89475729316836\n", "", 0},
        {{p, "--decimal-mark=,", "30", "psig", "bara"}, "3,08167718795051\n",
         "zorvik-convert: note: gauge pressure counts from the standard atmosphere (101.325 kPa)\n", 0},
        {{p, "1", "gal", "L"}, "3.785411784\n",
         "zorvik-convert: note: gal is the US liquid gallon (231 in\u00B3)\n", 0},
        {{p, "1", "kWh", "kW"}, "",
         "zorvik-convert: 'kWh' is an energy and 'kW' a power: they do not convert\n", 2},
        {{p, "-500", "°F", "K"}, "", "zorvik-convert: -500 °F is below absolute zero (-459.67 °F)\n", 2},
        {{p, "abc", "m", "ft"}, "", "zorvik-convert: 'abc' is not a valid floating point value\n", 1},
        // Expressions, feet and inches, forms of the answer.
        {{p, "3", "ft", "+", "4", "in", "cm"}, "101.6\n", "", 0},
        {{p, "5'10\"", "m"}, "1.778\n", "", 0},
        {{p, "--fraction=8", "1.8", "m", "to", "ft+in"}, "\u2248 5 ft 10 7/8 in\n", "", 0},
        {{p, "5", "kg", "*", "9.81", "m/s2"}, "49.05 N\n", "", 0},
        {{p, "3", "ft", "+", "4", "kg", "cm"}, "",
         "zorvik-convert: a sum of a length and a mass ('4'): they do not add\n", 2},
        {{p, "--fraction=5", "1", "m", "in"}, "",
         "zorvik-convert: invalid fraction '5': inches are written in 2nds, 4ths ... up to 128ths\n"
         "Try 'zorvik-convert --help' for more information.\n", 2},
        // Batch lines: tabs or blanks, compounds, prefixes and temperatures;
        // a failed line gives an empty one.
        {{p},
         "0.06\n-40\n1\n\n449.617886199421\n",
         "zorvik-convert: line 4: 'kWh' is an energy and 'kW' a power: they do not convert\n", 1,
         "1\tL/min\tm³/h\n-40 F C\n3.6 km/h to m/s\n1 kWh kW\n2 kN lbf\n"},
        {{p}, "101.6\n1.778\n", "", 0, "3 ft + 4 in\tcm\n5 ft 10 in m\n"},
    });
}

// These rows run at the catalogue's values, hence 9.46055E25 for a light year in angstroms where
// the published value has more digits.
TEST(Program, ConversionsAndTheirForms) {
    // The plain form shows up to 15 significant digits and the exponent form up to 17, as
    // 1.66666666666667 and 1.6666666666666667E0 show, both without trailing zeros. A very large
    // plain result turns to exponent notation by itself. A given decimal mark governs both reading
    // and writing: 0,5 inch answers 12,7.
    ExpectRuns({
        {{"2.5", "inch", "milimeter"}, "63.5\n", "", 0},
        {{"-e", "2.5", "inch", "milimeter"}, "6.35E1\n", "", 0},
        {{"1.0", "inch", "milimeter"}, "25.4\n", "", 0},
        {{"--factor", "foot", "inch"}, "12\n", "", 0},
        {{"--exponent", "--factor", "foot", "inch"}, "1.2E1\n", "", 0},
        {{"--factor", "milimeter", "inch"}, "0.0393700787401575\n", "", 0},
        {{"-e", "--factor", "milimeter", "inch"}, "3.937007874015748E-2\n", "", 0},
        {{"--factor", "kilogram", "근"}, "1.66666666666667\n", "", 0},
        {{"-e", "1", "kilogram", "근"}, "1.6666666666666667E0\n", "", 0},
        {{"--factor", "light year", "angstrom"}, "9.46055E25\n", "", 0},
        {{"-e", "--factor", "light year", "angstrom"}, "9.46055E25\n", "", 0},
        {{"1", "foot", "foot"}, "1\n", "", 0},
        {{"-e", "1", "foot", "foot"}, "1E0\n", "", 0},
        // Names as the window lists them, in any case; unquoted words split.
        {{"1", "LIGHT YEAR", "Angstrom"}, "9.46055E25\n", "", 0},
        {{"1", "light", "year", "angstrom"}, "9.46055E25\n", "", 0},
        {{"--factor", "mile", "(U.S.", "statute)", "foot"}, "5280\n", "", 0},
        {{"3", "DAY ( MEAN SOLAR)", "hour (mean solar)"}, "72\n", "", 0},
        {{"1", "평", "평방자"}, "36.0030494445655\n", "", 0},
        // Negative values are values, not options.
        {{"-2.5", "foot", "inch"}, "-30\n", "", 0},
        {{"--", "-2.5", "foot", "inch"}, "-30\n", "", 0},
        {{"-.5", "foot", "inch"}, "-6\n", "", 0},
        // The decimal mark, given.
        {{"--decimal-mark=,", "2,5", "foot", "inch"}, "30\n", "", 0},
        {{"--decimal-mark", ",", "0,5", "inch", "milimeter"}, "12,7\n", "", 0},
        {{"--decimal-mark=,", "-,5", "foot", "inch"}, "-6\n", "", 0},
    });
}

TEST(Program, ErrorsAndExitCodes) {
    // Follows the message when the arguments are malformed. Unknown units, unknown classes and
    // units of different classes also exit 2, but without this hint.
    const std::string help = "Try 'zorvik-convert --help' for more information.\n";
    // Exit code 1 means the value failed, 2 that the units or the arguments did. An empty first
    // argument still counts as a value, so it fails with 1 and not as a missing argument. The
    // overflow row asks for 1E4932 times 1000.
    ExpectRuns({
        // The window's own texts, exit code 1.
        {{"abc", "inch", "meter"},
         "",
         "zorvik-convert: 'abc' is not a valid floating point value\n",
         1},
        {{"--decimal-mark=,", "2.5", "foot", "inch"},
         "",
         "zorvik-convert: '2.5' is not a valid floating point value\n",
         1},
        {{"1E4932", "meter", "milimeter"}, "", "zorvik-convert: Floating point overflow\n", 1},
        {{"", "meter", "inch"}, "", "zorvik-convert: '' is not a valid floating point value\n", 1},
        // Units: exit code 2.
        {{"1", "inchs", "meter"},
         "",
         "zorvik-convert: unknown unit 'inchs'; closest names: 'inch' (--list CLASS shows a "
         "class's units)\n",
         2},
        {{"1", "inch", "kilogram"},
         "",
         "zorvik-convert: 'inch' is a unit of Length, 'kilogram' of Mass: units of different "
         "classes cannot be converted\n",
         2},
        {{"--factor", "근", "자"},
         "",
         "zorvik-convert: '근' is a unit of Mass, '자' of Length: units of different classes "
         "cannot be converted\n",
         2},
        {{"1", "inch"}, "", "zorvik-convert: expected VALUE FROM TO\n" + help, 2},
        {{"--factor", "inch"}, "", "zorvik-convert: --factor needs FROM and TO\n" + help, 2},
        {{"--bogus"}, "", "zorvik-convert: unrecognized option '--bogus'\n" + help, 2},
        {{"--decimal-mark=ab", "1", "inch", "foot"},
         "",
         "zorvik-convert: invalid decimal mark 'ab': it must be one ASCII character other than "
         "a digit, a sign, 'E' or a blank\n" +
             help,
         2},
        {{"--decimal-mark"},
         "",
         "zorvik-convert: option '--decimal-mark' requires an argument\n" + help,
         2},
        {{"--list", "--factor"},
         "",
         "zorvik-convert: --list and --factor exclude each other\n" + help,
         2},
        {{"--list", "Stress"},
         "",
         "zorvik-convert: unknown class 'Stress'; the classes: Mass, Length, Area, Volume, "
         "Pressure & Stress, Acceleration, Bending Moment, Energy, Bending Moment / Length, "
         "Energy / (area * time), Force, Force / Length, Light, Mass / Area, Mass / Time, "
         "Mass / Volume, Power, Time, Velocity, Volume Time\n",
         2},
    });
}

// The desktop search's forms, read by the same parser: "to" between the
// names, and "in" after a value (for a factor alone it would read the other
// way round: the inches in a foot).
TEST(Program, SeparatorWordsBetweenTheNames) {
    // The separators are read in any case, and between unquoted words they also mark where a name
    // of several words ends: "light year To meter" splits after "year".
    ExpectRuns({
        {{"2.5", "inch", "to", "milimeter"}, "63.5\n", "", 0},
        {{"2.5", "inch", "IN", "milimeter"}, "63.5\n", "", 0},
        {{"1", "light", "year", "To", "meter"}, "9.46055E15\n", "", 0},
        {{"1", "light year", "to", "mile (U.S. statute)"}, "5878513232720.91\n", "", 0},
        {{"--factor", "foot", "to", "inch"}, "12\n", "", 0},
        {{"-e", "--factor", "foot", "to", "inch"}, "1.2E1\n", "", 0},
        {{"2", "inch", "to", "milimeterr"},
         "",
         "zorvik-convert: unknown unit 'milimeterr'; closest names: 'milimeter' (--list CLASS "
         "shows a class's units)\n",
         2},
        // "in" separates only after a value; "in inch" reads as a square inch.
        {{"--factor", "foot", "in", "inch"},
         "",
         "zorvik-convert: 'foot' is a unit of Length, 'in inch' of Area: units of different "
         "classes cannot be converted\n",
         2},
        {{"1", "inch", "to", "kilogram"},
         "",
         "zorvik-convert: 'inch' is a unit of Length, 'kilogram' of Mass: units of different "
         "classes cannot be converted\n",
         2},
        // "to" as the last word is a name, as before.
        {{"1", "inch", "to"},
         "",
         "zorvik-convert: unknown unit 'to'; closest names: 'torr (mm Hg, 0 C)', 'tonne', "
         "'township', 'ton (nuclear equivalent of TNT)', 'ton (metric)' (--list CLASS shows a "
         "class's units)\n",
         2},
    });
    // Batch lines accept the same separators, with runs of blanks around the words: the second
    // line is 2 foot to inch, 24. The third fails and still gives its empty output line.
    const TRun batch = RunProgram({}, "2.5 inch in milimeter\n  2  foot TO   inch \n3 inch to\n");
    EXPECT_EQ(batch.Out, "63.5\n24\n\n");
    // Searching backwards from position 0 can only match at the start, so this checks a prefix.
    // The suggested names that follow are covered by the same query above.
    EXPECT_EQ(batch.Err.rfind("zorvik-convert: line 3: unknown unit 'to';", 0), 0u) << batch.Err;
}

TEST(Program, ListsHelpAndVersion) {
    // A class can be given by the beginning of its name, in any case: "len" lists Length, and
    // "time" lists Time rather than Volume Time. Units appear in the catalogue's own spelling,
    // which is also the one typed in queries. ZORVIK_VERSION is joined to its neighbours by the
    // compiler, so the build must define it as a string literal.
    ExpectRuns({
        {{"--list"},
         "Mass\nLength\nArea\nVolume\nPressure & Stress\nAcceleration\nBending Moment\nEnergy\n"
         "Bending Moment / Length\nEnergy / (area * time)\nForce\nForce / Length\nLight\n"
         "Mass / Area\nMass / Time\nMass / Volume\nPower\nTime\nVelocity\nVolume Time\n",
         "",
         0},
        {{"--list", "len"},
         "meter\ncentimeter\nmilimeter\ninch\nfoot\nyard\nangstrom\nlight year\nmicroinch\n"
         "micron\nmil\nmile (U.S. statute)\n자\n간\n정\n리\n",
         "",
         0},
        {{"--list", "time"},
         "second\nday ( mean solar)\nhour (mean solar)\nminute (mean solar)\n"
         "month ( mean calendar)\nyear (calendar)\n",
         "",
         0},
        {{"--version"}, "zorvik-convert (Zorvik) " ZORVIK_VERSION "\n", "", 0},
    });
    // Only the usage line and one heading are pinned, so the rest of the help can be reworded
    // without touching this test.
    const TRun help = RunProgram({"--help"});
    EXPECT_EQ(help.Code, 0);
    EXPECT_EQ(help.Out.rfind("Usage: zorvik-convert [OPTION]... VALUE FROM TO\n", 0), 0u);
    EXPECT_NE(help.Out.find("Exit status:"), std::string::npos);
}

TEST(Program, BatchKeepsGoingPastBadLines) {
    const std::string input = "2.5\tinch\tmilimeter\n"
                              "12 foot inch\n"
                              "\n"
                              "abc\tinch\tmeter\n"
                              "1 light year meter\n"
                              "1 inchs meter\n"
                              "1\tinch\tkilogram\n"
                              "1\tinch\n"
                              "1E4932 meter milimeter\n"
                              "3\tkilogram\t근\r\n"
                              "  2   mile (U.S. statute)   foot  \n"
                              "1 furlong light year\n"
                              "7";
    // With no arguments of its own the program reads batch lines from standard input.
    const TRun run = RunProgram({}, input);
    // One output line per input line: blank and failed lines give empty ones.
    EXPECT_EQ(run.Out, "63.5\n144\n\n\n9.46055E15\n\n\n\n\n5\n10560\n\n\n");
    // Line numbers count every input line, the blank third one too, although it gives no message.
    EXPECT_EQ(run.Err,
              "zorvik-convert: line 4: 'abc' is not a valid floating point value\n"
              "zorvik-convert: line 6: unknown unit 'inchs'; closest names: 'inch' (--list CLASS "
              "shows a class's units)\n"
              "zorvik-convert: line 7: 'inch' is a unit of Length, 'kilogram' of Mass: units of "
              "different classes cannot be converted\n"
              "zorvik-convert: line 8: expected three tab-separated fields: VALUE, FROM and TO\n"
              "zorvik-convert: line 9: Floating point overflow\n"
              "zorvik-convert: line 12: no two unit names in 'furlong light year' (--list CLASS "
              "shows a class's units)\n"
              "zorvik-convert: line 13: expected VALUE FROM TO\n");
    // One failed line is enough for 1, even though several of these failures would exit 2 as a
    // single query.
    EXPECT_EQ(run.Code, 1);

    // "-" reads standard input too; all good lines exit 0.
    const TRun good = RunProgram({"-e", "-"}, "1\tfoot\tinch\n2 foot inch\n");
    EXPECT_EQ(good.Out, "1.2E1\n2.4E1\n");
    EXPECT_EQ(good.Code, 0);
    // Empty input has no line that could fail, so it counts as success.
    EXPECT_EQ(RunProgram({}, "").Code, 0);
}

TEST(Program, DecimalMarkOfTheUsersLocale) {
    // An empty result means the locale could not be built on this machine, and the test is skipped
    // because the program could not be run under it.
    if (testing::BuildLocale("de_DE", "de_DE.UTF-8").empty())
        GTEST_SKIP() << "localedef cannot build de_DE";
    // The locale's mark is used for reading and for writing, with no option given.
    const TRun german = RunProgram({"2,5", "inch", "milimeter"}, "", "de_DE.UTF-8");
    EXPECT_EQ(german.Out, "63,5\n") << german.Err;
    // The other mark is read where it can be nothing else; where it may
    // group digits it is refused, and a mark given reads that mark alone.
    EXPECT_EQ(RunProgram({"2.5", "inch", "milimeter"}, "", "de_DE.UTF-8").Out, "63,5\n");
    // Three digits after the dot make it ambiguous, 2500 or 2.5, whereas the single digit in "2.5"
    // cannot be a group.
    const TRun grouped = RunProgram({"2.500", "inch", "milimeter"}, "", "de_DE.UTF-8");
    EXPECT_EQ(grouped.Err, "zorvik-convert: '2.500' may be one number with its digits grouped by "
                           "'.' or a decimal with '.' for its mark; write it without grouping, and "
                           "with ',' for the decimal mark\n");
    EXPECT_EQ(grouped.Code, 1);
    // Refused although the German locale accepted the same text: naming the comma by option turns
    // off the reading of the other mark.
    EXPECT_EQ(RunProgram({"--decimal-mark=,", "2.5", "inch", "milimeter"}).Code, 1);
    // The option wins over the locale.
    EXPECT_EQ(RunProgram({"--decimal-mark=.", "2.5", "inch", "milimeter"}, "", "de_DE.UTF-8").Out,
              "63.5\n");
    // Batch mode follows the locale too, in the exponent form as well.
    EXPECT_EQ(RunProgram({"-e"}, "2,5\tinch\tmilimeter\n", "de_DE.UTF-8").Out, "6,35E1\n");
    // LOCPATH tells the C library where to look for locales; left set, it would carry over to
    // later tests in this process. The checks above are EXPECT ones, which do not leave the test
    // when they fail, so this line is still reached.
    unsetenv("LOCPATH");
}

} // namespace
} // namespace zorvik
