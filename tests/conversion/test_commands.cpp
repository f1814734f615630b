// The conversion commands against a fake window: what they write, what they
// raise, and what they leave alone.
#include "CommandsFixture.h"
#include "ErrorOf.h"
#include "FakeUnitList.h"
#include "FixtureCatalogue.h"
#include "conversion/ConvTbl1.h"
#include "numbers/NumberForms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zorvik {
namespace {

using namespace ConvTbl1;
using testing::ErrorOf;
using testing::Commands;
using testing::FakeUnitList;

// One unit pair with its factor in both forms. The general form keeps at most 15 significant
// digits and the exponent form at most 17, with trailing zeros dropped: 1 / 25.4 is
// 0.0393700787401575 in one and 3.937007874015748E-2 in the other, where the 17th digit was a
// zero.
struct Conversion {
    TCommand classCommand;
    const char* from;
    const char* to;
    const char* general;
    const char* exponent;
};

// The light year row reads the same in both columns because the general form itself turns to an
// exponent for large values; 100000 is still written out in full.
const Conversion kConversions[] = {
    {&TConversionCommands::Length1Click, "inch", "milimeter", "25.4", "2.54E1"},
    {&TConversionCommands::Length1Click, "foot", "inch", "12", "1.2E1"},
    {&TConversionCommands::Length1Click, "milimeter", "inch", "0.0393700787401575",
     "3.937007874015748E-2"},
    {&TConversionCommands::Mass1Click, "kilogram", "\xEA\xB7\xBC", "1.66666666666667",
     "1.6666666666666667E0"}, // 근
    {&TConversionCommands::Length1Click, "light year", "angstrom", "9.46055E25", "9.46055E25"},
    {&TConversionCommands::Length1Click, "inch", "inch", "1", "1E0"},
    // The two corrected factors.
    {&TConversionCommands::Force1Click, "newton", "dyne", "100000", "1E5"},
    {&TConversionCommands::Area1Click, "\xEC\xA0\x95\xEB\xB3\xB4", "\xEB\x8B\xA8\xEB\xB3\xB4", "10",
     "1E1"}, // 정보 -> 단보
};

TEST_F(Commands, FactorAndResultInBothFormsAndBothOrders) {
    for (const auto& c : kConversions) {
        for (const bool sourceFirst : {true, false}) {
            for (const bool fe : {false, true}) {
                SCOPED_TRACE(std::string(c.from) + " -> " + c.to +
                             (sourceFirst ? "" : " reversed") + (fe ? " F-E" : ""));
                // Clears the factors of the previous pass, so that the first pick really meets an
                // empty other side.
                ResetConversionState();
                view.FE = fe;
                (commands.*c.classCommand)();
                // The class command has just written an empty factor text, and an optional holding
                // "" counts as set; without this the "no destination yet" check would fail.
                ForgetWrites();
                if (sourceFirst) {
                    PickSource(c.from);
                    EXPECT_FALSE(view.FactorText); // no destination yet
                    PickDestination(c.to);
                } else {
                    PickDestination(c.to);
                    EXPECT_FALSE(view.FactorText);
                    PickSource(c.from);
                }
                const char* expected = fe ? c.exponent : c.general;
                EXPECT_EQ(view.FactorText, expected);
                view.Input = "1.0";
                commands.btnCalcClick();
                EXPECT_EQ(view.ResultText, expected);
            }
        }
    }
}

// 2.5 * 25.4 = 63.5. The second click repeats the sum with only the box changed, so Calc must read
// the F-E state at each click.
TEST_F(Commands, CalcMultipliesTheInput) {
    ChooseInchToMilimeter();
    view.Input = "2.5";
    commands.btnCalcClick();
    EXPECT_EQ(view.ResultText, "63.5");
    view.FE = true;
    commands.btnCalcClick();
    EXPECT_EQ(view.ResultText, "6.35E1");
}

TEST_F(Commands, FEBeforeAnyDestinationAsksForOne) {
    commands.Length1Click();
    PickSource("inch");
    ForgetWrites();
    ToggleFE();
    ToggleFE();
    EXPECT_EQ(view.Messages, (std::vector<std::string>{"Select Item !", "Select Item !"}));
    EXPECT_FALSE(view.FE); // the box keeps each new state
    EXPECT_FALSE(view.FactorText);
    EXPECT_FALSE(view.ResultText);
}

TEST_F(Commands, FERewritesFactorThenRunsCalc) {
    ChooseInchToMilimeter();
    ToggleFE();
    EXPECT_EQ(view.FactorText, "2.54E1");
    // Calc was not clicked here; the result comes from the F-E command itself, with the default
    // input of 1.0.
    EXPECT_EQ(view.ResultText, "2.54E1");
    ToggleFE();
    EXPECT_EQ(view.FactorText, "25.4");
    EXPECT_EQ(view.ResultText, "25.4");
    EXPECT_TRUE(view.Messages.empty());
}

// Fixes the order inside the F-E command: the factor is rewritten first, then the input is parsed,
// so a bad input raises with the new factor already shown and the old result still in place.
TEST_F(Commands, FEKeepsTheRewrittenFactorWhenItsCalcFails) {
    ChooseInchToMilimeter();
    view.Input = "abc";
    view.ResultText = "before";
    view.FE = true;
    EXPECT_EQ(ErrorOf([&] { commands.cboxFEClick(); }),
              "'abc' is not a valid floating point value");
    EXPECT_EQ(view.FactorText, "2.54E1");
    EXPECT_EQ(view.ResultText, "before");
}

// The factors start at zero and the source is divided by the destination: 0 / 0 is an invalid
// operation, while inch / 0 is a division by zero. In the last case 1E4931 * 25.4 is 2.54E4932,
// above the largest extended value of about 1.19E4932.
TEST_F(Commands, CalcFailuresLeaveTheResult) {
    struct Case {
        const char* name;
        // The lambdas call the helpers through a `Commands&`, which needs them public: a derived
        // test class cannot use protected members through a reference to its base.
        std::function<void(Commands&)> setUp;
        const char* input;
        const char* error;
    } cases[] = {
        {"right after start", [](Commands&) {}, "1.0", "Invalid floating point operation"},
        {"source only", [](Commands& t) { t.PickSource("inch"); }, "1.0",
         "Floating point division by zero"},
        // The input is parsed before the factors are divided.
        {"bad input, no units", [](Commands&) {}, "abc",
         "'abc' is not a valid floating point value"},
        {"decimal comma under '.'", [](Commands& t) { t.ChooseInchToMilimeter(); }, "2,5",
         "'2,5' is not a valid floating point value"},
        {"product past the range", [](Commands& t) { t.ChooseInchToMilimeter(); }, "1E4931",
         "Floating point overflow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from zero factors, or the pair chosen by an earlier case would hide the
        // division errors.
        ResetConversionState();
        commands.Length1Click();
        c.setUp(*this);
        view.Input = c.input;
        view.ResultText = "Result";
        EXPECT_EQ(ErrorOf([&] { commands.btnCalcClick(); }), c.error);
        EXPECT_EQ(view.ResultText, "Result");
    }
}

// The mirror of the source-only case: 0 divided by the inch is a valid 0, so Calc raises nothing.
// F-E asks only for a destination, so it writes "0E0" although the pick alone wrote no factor.
TEST_F(Commands, DestinationOnlyGivesZero) {
    commands.Length1Click();
    ForgetWrites();
    PickDestination("inch");
    EXPECT_FALSE(view.FactorText);
    commands.btnCalcClick();
    EXPECT_EQ(view.ResultText, "0");
    ToggleFE();
    EXPECT_EQ(view.FactorText, "0E0");
    EXPECT_EQ(view.ResultText, "0E0");
}

// A class command starts a new pair exactly as the window starts: a factor
// of the old class never meets a unit of the new one.
TEST_F(Commands, ClassChangeAfterAFullPairStartsANewPair) {
    ChooseInchToMilimeter();
    view.Input = "2.5";
    ToggleFE();
    // 2.5 * 25.4 in exponent form. It proves that a full pair was in use, without which the zero
    // checks below would show nothing.
    ASSERT_EQ(view.ResultText, "6.35E1");
    commands.Area1Click();
    EXPECT_EQ(SourceFactor, 0);
    EXPECT_EQ(DestinationFactor, 0);
    EXPECT_EQ(view.FactorText, "");
    EXPECT_EQ(view.ResultText, "Result");
    // The user's own settings stay.
    EXPECT_TRUE(view.FE);
    EXPECT_EQ(view.Input, "2.5");
    EXPECT_EQ(source.Items.size(), 16u);
    EXPECT_EQ(source.Items.front(), "meter ^ 2");
    EXPECT_EQ(destination.Items, source.Items);
    EXPECT_EQ(source.Selected, -1);
    EXPECT_EQ(destination.Selected, -1);

    // From here on, the start state's own answers.
    EXPECT_EQ(ErrorOf([&] { commands.btnCalcClick(); }), "Invalid floating point operation");
    EXPECT_EQ(view.ResultText, "Result");
    ToggleFE();
    // Exactly one message: the first toggle had a full pair and gave none, and this one finds no
    // destination.
    EXPECT_EQ(view.Messages, std::vector<std::string>{"Select Item !"});
    EXPECT_EQ(view.FactorText, "");
}

// Length inch -> milimeter, Calc, then Area and a destination alone: Calc
// divides no old inch by the square metre, and the factor box shows no old
// 25.4 beside the new result.
TEST_F(Commands, DestinationAloneAfterAClassChangeUsesNoOldFactor) {
    ChooseInchToMilimeter();
    commands.btnCalcClick();
    ASSERT_EQ(view.ResultText, "25.4");
    commands.Area1Click();
    PickDestination("meter ^ 2");
    EXPECT_EQ(view.FactorText, "");
    commands.btnCalcClick();
    EXPECT_EQ(view.ResultText, "0");
    // Completes the pair, so the factor is written now: 0.0254 * 0.0254 = 0.00064516 square
    // metres.
    PickSource("inch ^ 2");
    EXPECT_EQ(view.FactorText, "0.00064516");
    commands.btnCalcClick();
    EXPECT_EQ(view.ResultText, "0.00064516");
}

// The comparison is exact, with no tolerance, because the factor must be copied and not
// recomputed. The indexes 11 and 10 are the places of mil and micron in `UnitSources` while the
// length class is loaded.
TEST_F(Commands, SourceChoiceCopiesTheUnitsFactorExactly) {
    commands.Length1Click();
    PickSource("mil");
    EXPECT_EQ(SourceFactor, ConvTbl3::UnitSources[11].Factor);
    EXPECT_EQ(DestinationFactor, 0);
    PickDestination("micron");
    EXPECT_EQ(DestinationFactor, ConvTbl3::UnitSources[10].Factor);
}

TEST_F(Commands, ListCommandWithoutSelectionDoesNothing) {
    ChooseInchToMilimeter();
    const Extended before = SourceFactor;
    commands.btnCalcClick();
    ForgetWrites();
    source.Selected = -1;
    commands.lboxSourceItemClick();
    destination.Selected = -1;
    commands.lboxDestinationItemClick();
    EXPECT_EQ(SourceFactor, before);
    EXPECT_FALSE(view.FactorText);
    EXPECT_FALSE(view.ResultText);
}

// Foot to meter, Calc, then another unit in either list: the result shown
// would be one the new factor does not give, so it goes back to "Result"
// while the factor box follows the new pair. F-E and the input are the
// user's and stay; the next Calc gives the new pair's number.
TEST_F(Commands, AUnitChangeReturnsTheResultToResult) {
    struct Row {
        const char* name;
        bool source;      // the list the user changes
        const char* unit; // the unit chosen there
        bool fe;
        const char* factor; // the factor box afterwards
        const char* result; // Calc's text afterwards, input 2
    };
    const Row rows[] = {
        {"new source", true, "inch", false, "0.0254", "0.0508"},
        {"new source, F-E", true, "inch", true, "2.54E-2", "5.08E-2"},
        {"new destination", false, "milimeter", false, "304.8", "609.6"},
        {"new destination, F-E", false, "milimeter", true, "3.048E2", "6.096E2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResetConversionState();
        view.FE = row.fe;
        commands.Length1Click();
        PickSource("foot");
        PickDestination("meter");
        view.Input = "2";
        commands.btnCalcClick();
        ASSERT_NE(view.ResultText, "Result");
        if (row.source)
            PickSource(row.unit);
        else
            PickDestination(row.unit);
        EXPECT_EQ(view.ResultText, "Result");
        EXPECT_EQ(view.FactorText, row.factor);
        EXPECT_EQ(view.FE, row.fe);
        EXPECT_EQ(view.Input, "2");
        commands.btnCalcClick();
        EXPECT_EQ(view.ResultText, row.result);
    }
}

// With only one list chosen after a class change, Calc gives 0; choosing
// another destination still clears it, though no factor is shown yet.
TEST_F(Commands, AUnitChangeWithoutAPairClearsTheResultToo) {
    commands.Length1Click();
    PickDestination("meter");
    commands.btnCalcClick();
    ASSERT_EQ(view.ResultText, "0");
    ForgetWrites();
    PickDestination("inch");
    EXPECT_EQ(view.ResultText, "Result");
    EXPECT_FALSE(view.FactorText);
}

TEST_F(Commands, InputUsesTheUsersDecimalMark) {
    ChooseInchToMilimeter();
    // Set after the picks, so the mark must be looked up when Calc runs. It governs both
    // directions: "2,5" is read and "63,5" written, and '.' is then refused, not accepted as a
    // second mark.
    DecimalMark = ',';
    view.Input = "2,5";
    commands.btnCalcClick();
    EXPECT_EQ(view.ResultText, "63,5");
    view.Input = "2.5";
    EXPECT_EQ(ErrorOf([&] { commands.btnCalcClick(); }),
              "'2.5' is not a valid floating point value");
}

TEST_F(Commands, ClassCommandsInMenuOrder) {
    struct Expected {
        const char* itemName;
        // The value `CurrentClass` takes for this row. Menu order is not catalogue order: Mass1
        // comes first in the menu but is entry 12.
        int entry;
        std::size_t units;
    } expected[] = {
        {"Mass1", 12, 13},         {"Length1", 1, 16},     {"Area1", 2, 16},
        {"Volume1", 3, 23},        {"Pressure1", 17, 19},  {"Acceleration1", 4, 3},
        {"BendingMoment1", 5, 6},  {"Energy1", 6, 13},     {"BendingMomentLength1", 7, 3},
        {"Energyareatime1", 8, 8}, {"Force1", 9, 5},       {"ForceLength1", 10, 3},
        {"Light1", 11, 3},         {"MassArea1", 13, 3},   {"MassTime1", 14, 4},
        {"MassVolume1", 15, 9},    {"Power1", 16, 13},     {"Time1", 18, 6},
        {"Velocity1", 19, 10},     {"VolumeTime1", 20, 7},
    };
    // An ASSERT, because the loop indexes `expected` by the size of `ClassCommands`.
    ASSERT_EQ(ClassCommands.size(), std::size(expected));
    // Gives the first row a nonzero source factor to clear.
    ChooseInchToMilimeter();
    for (std::size_t i = 0; i < ClassCommands.size(); ++i) {
        const TClassCommand& row = ClassCommands[i];
        SCOPED_TRACE(row.ItemName);
        EXPECT_STREQ(row.ItemName, expected[i].itemName);
        EXPECT_EQ(std::string(" Conversion Item : ") + row.MenuCaption + " ", row.GroupCaption);
        // Selects a row beforehand, so that the -1 checked below must come from the command.
        source.Selected = 0;
        (commands.*row.Handler)();
        EXPECT_EQ(view.Caption, row.GroupCaption);
        EXPECT_EQ(SelectedTag, row.Tag);
        EXPECT_EQ(ConvTbl3::CurrentClass, expected[i].entry);
        EXPECT_EQ(source.Items.size(), expected[i].units);
        EXPECT_EQ(source.Selected, -1);
        EXPECT_EQ(view.FactorText, "");
        EXPECT_EQ(SourceFactor, 0);
    }
}

TEST_F(Commands, PressureCaptionKeepsItsDoubledAmpersand) {
    commands.Pressure1Click();
    // The window shows "&&" as one "&": " Conversion Item : Pressure & Stress ".
    EXPECT_EQ(view.Caption, " Conversion Item : Pressure && Stress ");
    EXPECT_EQ(SelectedTag, "prs");
}

TEST_F(Commands, ClassCommandAfterAFailedLoad) {
    // `SetUp` has already loaded a catalogue; it is dropped so that `FormCreate` reads the bad
    // strings, where "x" stands in the place of a number.
    ConvTbl3::ResetCatalogue();
    testing::UseStrings(testing::MakeCatalogue("x", {}));
    EXPECT_EQ(ErrorOf([&] { commands.FormCreate(); }), "'x' is not a valid integer value");
    // The lists cannot be filled from the failed load, but caption, tag and both texts are set
    // before that step raises. `CurrentClass` stays 0, where a successful Length command makes it
    // 1.
    EXPECT_EQ(ErrorOf([&] { commands.Length1Click(); }), "Range check error");
    EXPECT_EQ(view.Caption, " Conversion Item : Length ");
    EXPECT_EQ(SelectedTag, "len");
    EXPECT_EQ(view.FactorText, ""); // the new pair starts before the lists fail
    EXPECT_EQ(view.ResultText, "Result");
    EXPECT_EQ(ConvTbl3::CurrentClass, 0);
}

} // namespace
} // namespace zorvik
