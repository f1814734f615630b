// The desktop search's answers against the real zorvik-convert: random
// conversions over every class, typed in every form and by every name a
// unit has, must give the same
// digits in both number forms, or fail in both; and every answer's Id
// brings it back.
#include "ConvTbl3.h"
#include "NumberForms.h"
#include "ProgramRun.h"
#include "Query.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace zorvik::query {
namespace {

using testing::RunProgram;
using testing::TRun;

// Both tests get a fresh fixture, so each starts again from the same seed with its own
// TQueryAnswers.
class Agreement : public ::testing::Test {
protected:
    // DecimalMark is a global that the tests overwrite. TearDown also runs after a failed ASSERT,
    // so the mark never leaks into the next test.
    void TearDown() override {
        DecimalMark = '.';
        ConvTbl3::ResetCatalogue();
    }

    // A unit of class `c` by its listed name or, half the time, one of its
    // other names (mm, sq ft, km/h), in a random ASCII case.
    std::string RandomName(std::uint16_t c, std::uint16_t& unit) {
        const ConvTbl3::TUnitClass& unitClass = ConvTbl3::UnitClasses[c];
        // unit is an index into the whole UnitSources table, not a position within the class:
        // First plus a draw from 0 to Count - 1.
        unit = static_cast<std::uint16_t>(unitClass.First + Pick(unitClass.Count));
        std::string name = ConvTbl3::UnitSources[unit].Name;
        const std::vector<std::string> others = answers_.Names().OtherNamesOf({unit, c});
        if (!others.empty() && Pick(2) == 0) name = others[Pick(others.size())];
        // One name in three is upper-cased. Only the bytes a to z change, so the UTF-8 bytes of
        // Korean names stay intact.
        if (Pick(3) == 0)
            for (char& ch : name)
                if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        return name;
    }

    // A value as a user types it: sign, digits, the mark, an exponent; now
    // and then one too large for the window.
    std::string RandomValue(char mark) {
        std::string value = Pick(5) == 0 ? "-" : "";
        value += std::to_string(Pick(100000));
        // The fraction has no leading zeros: a draw of 7 gives ".7", never ".007".
        if (Pick(2) == 0) value += mark + std::to_string(Pick(1000));
        // The draw is made an int before 30 is taken off, giving exponents from E-30 to E30.
        if (Pick(4) == 0) value += "E" + std::to_string(static_cast<int>(Pick(61)) - 30);
        // This replaces everything built so far, the sign included.
        if (Pick(40) == 0) value = "9" + std::string(1, mark) + "9E4931";
        return value;
    }

    // The distribution includes both bounds, hence count - 1. count must be at least 1, since 0
    // would wrap round to the largest size_t, and at most 65536 for the result to fit.
    std::uint16_t Pick(std::size_t count) {
        return static_cast<std::uint16_t>(
            std::uniform_int_distribution<std::size_t>(0, count - 1)(random_));
    }

    TQueryAnswers answers_;
    std::mt19937 random_{17};
};

// Empty lines are kept, because a refused query shows up as one: "12\n\n5\n" gives "12", "" and
// "5". The final newline adds no extra entry.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(Agreement, RandomConversionsGiveTheProgramsDigits) {
    const std::vector<std::uint16_t>& classes = answers_.Names().Classes();
    for (const char mark : {'.', ','}) {
        // Answer reads the mark from this global, while the program is told the same mark by its
        // option.
        DecimalMark = mark;
        std::vector<std::string> queries;
        std::string input;
        for (int k = 0; k < 200; ++k) {
            const std::uint16_t c = classes[Pick(classes.size())];
            std::uint16_t from = 0, to = 0;
            // Both names come from one class, so a conversion exists; the two units may be the
            // same.
            const std::string fromName = RandomName(c, from), toName = RandomName(c, to);
            const char* separators[] = {" ", " to ", " in ", "  TO  "};
            queries.push_back(RandomValue(mark) + " " + fromName + separators[Pick(4)] + toName);
            input += queries.back() + "\n";
        }
        const std::string markOption = std::string("--decimal-mark=") + mark;
        const TRun general = RunProgram({markOption}, input);
        const TRun exponent = RunProgram({markOption, "-e"}, input);
        const std::vector<std::string> generalLines = Lines(general.Out),
                                       exponentLines = Lines(exponent.Out);
        // Output is matched to queries by position, so a missing or extra line would pair digits
        // with the wrong query.
        ASSERT_EQ(generalLines.size(), queries.size()) << general.Err;
        ASSERT_EQ(exponentLines.size(), queries.size()) << exponent.Err;
        std::size_t answered = 0;
        for (std::size_t k = 0; k < queries.size(); ++k) {
            const std::optional<TQueryAnswer> answer = answers_.Answer(queries[k]);
            // An answer that carries a Note counts as refused, and the program must print an empty
            // line for it.
            if (!answer || answer->Note) {
                EXPECT_EQ(generalLines[k], "") << queries[k];
                EXPECT_EQ(exponentLines[k], "") << queries[k];
                continue;
            }
            ++answered;
            // The names come from the answer because the query may have used another name or case.
            // Only the digits come from the program.
            const std::string left = answer->Value + " " + answer->FromName + " = ";
            EXPECT_EQ(answer->Title, left + generalLines[k] + " " + answer->ToName);
            EXPECT_EQ(answer->ExponentTitle, left + exponentLines[k] + " " + answer->ToName);
            const std::optional<TQueryAnswer> back = answers_.FromId(answer->Id);
            ASSERT_TRUE(back) << answer->Id;
            EXPECT_EQ(back->Title, answer->Title);
            EXPECT_EQ(back->ExponentTitle, answer->ExponentTitle);
        }
        // Most random values convert: the comparison is not of failures alone.
        EXPECT_GT(answered, queries.size() * 3 / 4);
    }
}

TEST_F(Agreement, FactorsGiveTheProgramsDigits) {
    const std::vector<std::uint16_t>& classes = answers_.Names().Classes();
    DecimalMark = '.';
    for (const std::uint16_t c : classes) {
        std::uint16_t from = 0, to = 0;
        const std::string fromName = RandomName(c, from), toName = RandomName(c, to);
        // Without a value only "to" separates the names, so " in " is not tried here.
        const std::optional<TQueryAnswer> answer = answers_.Answer(fromName + " to " + toName);
        ASSERT_TRUE(answer) << fromName << " to " << toName;
        // One run passes the word "to" and the other leaves it out, which covers both argument
        // forms. Each name is a single argument, blanks and all.
        const TRun general = RunProgram({"--factor", fromName, "to", toName});
        const TRun exponent = RunProgram({"-e", "--factor", fromName, toName});
        ASSERT_EQ(general.Code, 0) << general.Err;
        ASSERT_EQ(exponent.Code, 0) << exponent.Err;
        const std::string left = "1 " + answer->FromName + " = ";
        // The program's last character, its newline, is cut off so that the unit name can follow
        // the digits: "12\n" becomes "1 foot = 12 inch".
        EXPECT_EQ(answer->Title + "\n", left + general.Out.substr(0, general.Out.size() - 1) + " " +
                                            answer->ToName + "\n");
        EXPECT_EQ(answer->ExponentTitle + "\n",
                  left + exponent.Out.substr(0, exponent.Out.size() - 1) + " " + answer->ToName +
                      "\n");
        // An Id made without a value must also lead back to its factor.
        const std::optional<TQueryAnswer> back = answers_.FromId(answer->Id);
        ASSERT_TRUE(back) << answer->Id;
        EXPECT_EQ(back->Title, answer->Title);
    }
}

} // namespace
} // namespace zorvik::query
