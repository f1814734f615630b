// zorvik's command line: the conversions it starts the window on, what ends
// the program before any window (help, version, every fault of form and of
// name, with its message and exit code), and a name that several classes
// share chosen by --class, over the stored catalogue and a small fixture.
#include "FixtureCatalogue.h"
#include "app/StartOptions.h"
#include "catalogue/ConvTbl3.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvik {
namespace {

using Args = std::vector<std::string>;

TStartOptions Read(Args args) {
    args.insert(args.begin(), "zorvik");
    return ReadStartOptions(args);
}

// The conversion as a row of text: class, units as listed with their rows,
// the value or "-" for none.
std::string Shown(const TStartConversion& c) {
    return c.ClassName + " [" + c.ClassTag + "]: " + c.SourceName + " (" +
           std::to_string(c.SourceRow) + ") -> " + c.DestinationName + " (" +
           std::to_string(c.DestinationRow) + "), " + (c.Value ? "'" + *c.Value + "'" : "-");
}

TEST(StartOptions, NoOptionsStartTheWindowAsAlways) {
    const TStartOptions options = Read({});
    EXPECT_FALSE(options.ExitCode);
    EXPECT_FALSE(options.Conversion);
    EXPECT_EQ(ConvTbl3::UnitCount, 0) << "the window loads the catalogue itself";
}

// Read before Qt runs, the command line passes over Qt's options and their
// values, and nothing of ours.
TEST(StartOptions, QtsOwnOptionsArePassedOver) {
    const struct {
        Args args, kept;
    } cases[] = {
        {{"zorvik", "-platform", "offscreen", "--from=inch", "-style=Fusion", "--to=meter"},
         {"zorvik", "--from=inch", "--to=meter"}},
        {{"zorvik", "--platform", "xcb", "-reverse", "--value", "-2.5", "-name", "z"},
         {"zorvik", "--value", "-2.5"}},
        // Ours, and what Qt would leave as well.
        {{"zorvik", "--from=inch", "-x", "--help"}, {"zorvik", "--from=inch", "-x", "--help"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithoutQtOptions(c.args), c.kept);
}

// A request handed to the running window is read against the window's own
// catalogue, which must stay loaded and on the class the window shows.
TEST(StartOptions, ARunningWindowsCatalogueIsLeftAsItWas) {
    ConvTbl3::LoadUnitSources();
    ConvTbl3::BuildUnitClasses();
    const std::uint16_t units = ConvTbl3::UnitCount;
    ConvTbl3::CurrentClass = 3;
    for (const Args& args :
         {Args{"--from=inch", "--to=milimeter"}, Args{"--from=inch", "--to=kg"}}) {
        Read(args);
        EXPECT_EQ(ConvTbl3::UnitCount, units);
        EXPECT_EQ(ConvTbl3::CurrentClass, 3);
        EXPECT_EQ(ConvTbl3::UnitSources[1].Name, "meter");
    }
    EXPECT_EQ(Shown(*Read({"--from=inch", "--to=milimeter"}).Conversion),
              "Length [len]: inch (3) -> milimeter (2), -");
    ConvTbl3::ResetCatalogue();
}

TEST(StartOptions, ConversionsTheWindowStartsOn) {
    const struct {
        Args args;
        const char* shown;
    } cases[] = {
        {{"--from=inch", "--to=milimeter", "--value=2.5"},
         "Length [len]: inch (3) -> milimeter (2), '2.5'"},
        // No value: the choices alone, so the factor shows.
        {{"--from", "inch", "--to", "milimeter"}, "Length [len]: inch (3) -> milimeter (2), -"},
        // Names in any ASCII case and with blanks, as zorvik-convert takes them.
        {{"--from=LIGHT Year", "--to=Meter"}, "Length [len]: light year (7) -> meter (0), -"},
        // Korean names as typed, across and within the Korean units.
        {{"--from=kilogram", "--to=근", "--value=1"}, "Mass [mas]: kilogram (0) -> 근 (11), '1'"},
        {{"--class=LENGTH", "--from=자", "--to=리"}, "Length [len]: 자 (12) -> 리 (15), -"},
        // The class by its tag; the same unit on both sides.
        {{"--class=len", "--from=inch", "--to=inch"}, "Length [len]: inch (3) -> inch (3), -"},
        // By a beginning of its caption that no other caption has, in any case.
        {{"--class=pressure", "--from=psi", "--to=bar"},
         "Pressure & Stress [prs]: psi (pound force / inch ^ 2) (17) -> bar (2), -"},
        {{"--class=Pressure", "--from=psi", "--to=bar"},
         "Pressure & Stress [prs]: psi (pound force / inch ^ 2) (17) -> bar (2), -"},
        {{"--class=prs", "--from=psi", "--to=bar"},
         "Pressure & Stress [prs]: psi (pound force / inch ^ 2) (17) -> bar (2), -"},
        {{"--class=vel", "--from=km/h", "--to=mph"},
         "Velocity [vel]: kilometer / hour (5) -> mile / hour (U.S. statute) (7), -"},
        {{"--class=ACCEL", "--from=foot / second ^ 2", "--to=meter / second ^ 2"},
         "Acceleration [acc]: foot / second ^ 2 (1) -> meter / second ^ 2 (0), -"},
        // A whole caption wins over the longer ones it begins.
        {{"--class=mass", "--from=kilogram", "--to=근"}, "Mass [mas]: kilogram (0) -> 근 (11), -"},
        {{"--class=mass / v", "--from=kg/m^3", "--to=kg/m^3"},
         "Mass / Volume [msv]: kilogram / meter ^ 3 (0) -> kilogram / meter ^ 3 (0), -"},
        // The value is typed as given, whatever Calc will make of it.
        {{"--from=foot", "--to=inch", "--value", "-2,5"},
         "Length [len]: foot (4) -> inch (3), '-2,5'"},
        {{"--from=foot", "--to=inch", "--value=abc"}, "Length [len]: foot (4) -> inch (3), 'abc'"},
        {{"--from=foot", "--to=inch", "--value="}, "Length [len]: foot (4) -> inch (3), ''"},
        // The names people type, answered in the window's own.
        {{"--from=km/h", "--to=mph", "--value=100"},
         "Velocity [vel]: kilometer / hour (5) -> mile / hour (U.S. statute) (7), '100'"},
        {{"--class=Volume", "--from=fl oz", "--to=ml"},
         "Volume [vol]: fluid ounce (U.S.) (12) -> centimeter ^ 3 (1), -"},
        // A later option takes the place of an earlier one, as with getopt.
        {{"--from=foot", "--from=yard", "--to=inch"}, "Length [len]: yard (5) -> inch (3), -"},
    };
    for (const auto& c : cases) {
        const TStartOptions options = Read(c.args);
        ASSERT_FALSE(options.ExitCode) << c.shown << "\n" << options.Errors;
        ASSERT_TRUE(options.Conversion) << c.shown;
        EXPECT_EQ(Shown(*options.Conversion), c.shown);
        EXPECT_EQ(ConvTbl3::UnitCount, 0) << c.shown;
    }
}

TEST(StartOptions, HelpAndVersionEndTheProgram) {
    for (const Args& args : {Args{"--help"}, Args{"--from=nothing", "--help"}}) {
        const TStartOptions help = Read(args);
        EXPECT_EQ(help.ExitCode, 0);
        EXPECT_EQ(help.Output.rfind("Usage: zorvik [--class=CLASS] --from=UNIT --to=UNIT", 0), 0u);
        EXPECT_EQ(help.Errors, "");
    }
    const TStartOptions version = Read({"--version"});
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Output, "zorvik (Zorvik) " ZORVIK_VERSION "\n");
}

// The length is the table's: one row a fault.
TEST(StartOptions, FaultsEndTheProgramWithTheirMessage) {
    const std::string tryHelp = "\nTry 'zorvik --help' for more information.\n";
    const struct {
        Args args;
        std::string errors;
    } cases[] = {
        // The command line's form: with the pointer to --help.
        {{"--bogus"}, "zorvik: unrecognized option '--bogus'" + tryHelp},
        {{"--from=inch", "--to=foot", "--frm=x"},
         "zorvik: unrecognized option '--frm=x'" + tryHelp},
        {{"--"}, "zorvik: unrecognized option '--'" + tryHelp},
        {{"inch"}, "zorvik: unexpected argument 'inch'" + tryHelp},
        // A Qt option Qt did not take is no option of ours.
        {{"-platform"}, "zorvik: unexpected argument '-platform'" + tryHelp},
        {{"--from"}, "zorvik: option '--from' requires an argument" + tryHelp},
        {{"--version=2"}, "zorvik: option '--version' doesn't allow an argument" + tryHelp},
        {{"--from=inch"}, "zorvik: --from needs --to" + tryHelp},
        {{"--to=inch"}, "zorvik: --to needs --from" + tryHelp},
        {{"--value=1"}, "zorvik: --class and --value need --from and --to" + tryHelp},
        {{"--class=Length"}, "zorvik: --class and --value need --from and --to" + tryHelp},
        // Names: zorvik-convert's messages, its --list named as its own.
        {{"--from=inche", "--to=meter"},
         "zorvik: unknown unit 'inche'; closest names: 'inch', 'microinch' (zorvik-convert --list "
         "CLASS shows "
         "a class's units)\n"},
        {{"--class=Length", "--from=inch", "--to=meterz"},
         "zorvik: unknown unit 'meterz'; closest names: 'meter' (zorvik-convert --list CLASS "
         "shows a class's units)\n"},
        // A unit the quantity reader knows but the window cannot show.
        {{"--from=kPa", "--to=psi"},
         "zorvik: 'kPa' is a pressure unit the window's catalogue does not have; zorvik-convert "
         "converts it at its published value\n"},
        {{"--from=inch", "--to=kilogram"},
         "zorvik: 'inch' is a unit of Length, 'kilogram' of Mass: units of different classes "
         "cannot be converted\n"},
        {{"--from=근", "--to=자"},
         "zorvik: '근' is a unit of Mass, '자' of Length: units of different classes cannot be "
         "converted\n"},
        // --class must be the class of both units.
        {{"--class=Area", "--from=inch", "--to=meter"},
         "zorvik: 'inch' is a unit of Length, not of Area\n"},
        {{"--class=mas", "--from=근", "--to=inch"},
         "zorvik: 'inch' is a unit of Length, not of Mass\n"},
        // A beginning that several captions share names them all.
        {{"--class=bending", "--from=inch", "--to=meter"},
         "zorvik: ambiguous class 'bending'; it could be Bending Moment, Bending Moment / "
         "Length\n"},
        {{"--class=Mass /", "--from=inch", "--to=meter"},
         "zorvik: ambiguous class 'Mass /'; it could be Mass / Area, Mass / Time, Mass / Volume\n"},
        {{"--class=e", "--from=inch", "--to=meter"},
         "zorvik: ambiguous class 'e'; it could be Energy, Energy / (area * time)\n"},
        {{"--class=Lenght", "--from=inch", "--to=meter"},
         "zorvik: unknown class 'Lenght'; the classes: Mass, Length, Area, Volume, Pressure & "
         "Stress, Acceleration, Bending Moment, Energy, Bending Moment / Length, Energy / (area "
         "* time), Force, Force / Length, Light, Mass / Area, Mass / Time, Mass / Volume, Power, "
         "Time, Velocity, Volume Time\n"},
    };
    for (const auto& c : cases) {
        const TStartOptions options = Read(c.args);
        EXPECT_EQ(options.ExitCode, 2) << c.errors;
        EXPECT_EQ(options.Errors, c.errors);
        EXPECT_EQ(options.Output, "") << c.errors;
        EXPECT_FALSE(options.Conversion) << c.errors;
        EXPECT_EQ(ConvTbl3::UnitCount, 0) << c.errors;
    }
}

// The stored catalogue names no unit in two classes; a catalogue may.
class SharedName : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<testing::FixtureUnit> units = {{"meter", "", "len", " 1"},
                                                         {"inch", "", "len", " .0254"},
                                                         {"meter", "", "are", " 1"},
                                                         {"acer", "", "are", " 4046.8"}};
        testing::UseStrings(testing::MakeCatalogue(" " + std::to_string(units.size()), units));
    }
    void TearDown() override {
        ConvTbl3::SetStringLoader({});
        ConvTbl3::ResetCatalogue();
    }
};

TEST_F(SharedName, TheClassChoosesAndIsOtherwiseRequired) {
    const struct {
        Args args;
        const char* shown; // or the message
    } cases[] = {
        {{"--class=Area", "--from=meter", "--to=meter"}, "Area [are]: meter (0) -> meter (0), -"},
        {{"--class=len", "--from=METER", "--to=meter"}, "Length [len]: meter (0) -> meter (0), -"},
        // The other unit tells the class, as in zorvik-convert.
        {{"--from=meter", "--to=acer"}, "Area [are]: meter (0) -> acer (1), -"},
        {{"--from=meter", "--to=meter"},
         "zorvik: 'meter' and 'meter' are units of both Length and Area: cannot tell which is "
         "meant\n"},
        {{"--class=Area", "--from=meter", "--to=inch"},
         "zorvik: 'inch' is a unit of Length, not of Area\n"},
    };
    for (const auto& c : cases) {
        const TStartOptions options = Read(c.args);
        EXPECT_EQ(options.Conversion ? Shown(*options.Conversion) : options.Errors, c.shown);
    }
}

} // namespace
} // namespace zorvik
