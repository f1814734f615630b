// The desktop search's answers against the real zorvik-convert: random
// conversions over every class, typed in every form and by every name a
// unit has, and over compounds, prefixes, temperatures and gauge pressures,
// must give the converter's published digits in both number forms, or fail
// in both; where the window shows a catalogue pair, its digits (those of
// zorvik-convert --catalogue) stand in the description when they differ;
// and every answer's Id brings it back.
#include "ProgramRun.h"
#include "catalogue/ConvTbl3.h"
#include "numbers/NumberForms.h"
#include "query/Query.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace zorvik::query {
namespace {

using testing::kPublished;
using testing::RunProgram;
using testing::TRun;

const std::string kCatalogueNote = " \u00B7 catalogue: ";
const std::string kCatalogueDigits = " \u00B7 catalogue digits";

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The window's digits the description names, or "" for none.
std::string CatalogueNote(const std::string& description) {
    const std::size_t at = description.rfind(kCatalogueNote);
    return at == std::string::npos ? "" : description.substr(at + kCatalogueNote.size());
}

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

// The queries answered, each against the converter's lines for it: the
// published ones in both forms and the window's (--catalogue). Returns how
// many were answered.
// Long for its checks of each answer against the converter's lines, in both forms.
std::size_t ExpectAgreement(TQueryAnswers& answers, const std::vector<std::string>& queries,
                            const std::vector<std::string>& options) {
    std::string input;
    for (const std::string& query : queries)
        input += query + "\n";
    std::vector<std::string> published{kPublished}, exponentForm{kPublished, "-e"};
    published.insert(published.end(), options.begin(), options.end());
    exponentForm.insert(exponentForm.end(), options.begin(), options.end());
    const TRun general = RunProgram(published, input);
    const TRun exponent = RunProgram(exponentForm, input);
    const TRun window = RunProgram(options, input);
    std::vector<std::string> generalLines = Lines(general.Out),
                             exponentLines = Lines(exponent.Out);
    const std::vector<std::string> windowLines = Lines(window.Out);
    EXPECT_EQ(generalLines.size(), queries.size()) << general.Err;
    EXPECT_EQ(exponentLines.size(), queries.size()) << exponent.Err;
    EXPECT_EQ(windowLines.size(), queries.size()) << window.Err;
    if (generalLines.size() != queries.size() || exponentLines.size() != queries.size() ||
        windowLines.size() != queries.size())
        return 0;
    // A catalogue name the reader does not know ("pyeong") finds its pair
    // through the catalogue: the converter then converts the pair by its
    // catalogue names, as the answer names them.
    std::vector<std::size_t> byNames;
    std::string namedInput;
    for (std::size_t k = 0; k < queries.size(); ++k) {
        const std::optional<TQueryAnswer> answer = answers.Answer(queries[k]);
        if (!generalLines[k].empty() || !answer || !answer->WindowShows ||
            EndsWith(answer->Description, kCatalogueDigits))
            continue;
        byNames.push_back(k);
        namedInput += answer->Value + "\t" + answer->FromName + "\t" + answer->ToName + "\n";
    }
    if (!byNames.empty()) {
        const std::vector<std::string> named = Lines(RunProgram(published, namedInput).Out),
                                       namedExponent =
                                           Lines(RunProgram(exponentForm, namedInput).Out);
        EXPECT_EQ(named.size(), byNames.size());
        EXPECT_EQ(namedExponent.size(), byNames.size());
        for (std::size_t n = 0; n < byNames.size() && n < named.size() && n < namedExponent.size();
             ++n) {
            generalLines[byNames[n]] = named[n];
            exponentLines[byNames[n]] = namedExponent[n];
        }
    }
    std::size_t answered = 0;
    for (std::size_t k = 0; k < queries.size(); ++k) {
        const std::optional<TQueryAnswer> answer = answers.Answer(queries[k]);
        if (!answer || answer->Note) {
            EXPECT_EQ(generalLines[k], "") << queries[k];
            EXPECT_EQ(exponentLines[k], "") << queries[k];
            continue;
        }
        ++answered;
        const std::string left = answer->Value + " " + answer->FromName + " = ";
        if (EndsWith(answer->Description, kCatalogueDigits)) {
            // A catalogue pair the reader does not take as the window does:
            // the window's digits, and no published ones to compare.
            EXPECT_TRUE(answer->WindowShows) << queries[k];
            EXPECT_EQ(generalLines[k], "") << queries[k];
            EXPECT_EQ(answer->Title, left + windowLines[k] + " " + answer->ToName);
        } else {
            EXPECT_EQ(answer->Title, left + generalLines[k] + " " + answer->ToName);
            EXPECT_EQ(answer->ExponentTitle, left + exponentLines[k] + " " + answer->ToName);
            // Where the window shows the pair, its digits are named when
            // they differ, and only then.
            const std::string note = CatalogueNote(answer->Description);
            if (!answer->WindowShows) {
                EXPECT_EQ(note, "") << queries[k];
            } else if (note.empty()) {
                EXPECT_EQ(windowLines[k], generalLines[k]) << queries[k];
            } else {
                EXPECT_EQ(note, windowLines[k]) << queries[k];
                EXPECT_NE(note, generalLines[k]) << queries[k];
            }
        }
        const std::optional<TQueryAnswer> back = answers.FromId(answer->Id);
        EXPECT_TRUE(back) << answer->Id;
        if (!back) continue;
        EXPECT_EQ(back->Title, answer->Title);
        EXPECT_EQ(back->ExponentTitle, answer->ExponentTitle);
        EXPECT_EQ(back->Description, answer->Description);
    }
    return answered;
}

TEST_F(Agreement, RandomConversionsGiveTheProgramsDigits) {
    const std::vector<std::uint16_t>& classes = answers_.Names().Classes();
    for (const char mark : {'.', ','}) {
        DecimalMark = mark;
        std::vector<std::string> queries;
        for (int k = 0; k < 200; ++k) {
            const std::uint16_t c = classes[Pick(classes.size())];
            std::uint16_t from = 0, to = 0;
            const std::string fromName = RandomName(c, from), toName = RandomName(c, to);
            const char* separators[] = {" ", " to ", " in ", "  TO  "};
            queries.push_back(RandomValue(mark) + " " + fromName + separators[Pick(4)] + toName);
        }
        const std::size_t answered =
            ExpectAgreement(answers_, queries, {std::string("--decimal-mark=") + mark});
        // Most random values convert: the comparison is not of failures alone.
        EXPECT_GT(answered, queries.size() * 3 / 4);
    }
}

TEST_F(Agreement, CompoundsPrefixesTemperaturesAndGauge) {
    DecimalMark = '.';
    // Pairs the catalogue does not have, or names differently.
    const char* pairs[][2] = {
        {"kPa", "psi"},           {"MPa", "ksi"},   {"°F", "°C"},     {"F", "K"},
        {"Δ°C", "delta_degF"},    {"psig", "bara"}, {"bar(a)", "psig"}, {"L/min", "m³/h"},
        {"W/(m²·K)", "Btu/(h·ft²·°F)"}, {"J/(kg·K)", "Btu/(lb·°F)"}, {"kWh", "MJ"},
        {"µF", "nF"},             {"lbf·ft/s", "hp"}, {"kWh", "kW"}, {"gal", "L"},
        {"acre", "ft2"},          {"lb", "kg"},     {"in⁴", "mm^4"},
    };
    std::vector<std::string> queries;
    for (const auto& pair : pairs)
        for (int k = 0; k < 6; ++k) // now and then below absolute zero: refused in both
            queries.push_back(RandomValue('.') + " " + pair[0] + (k % 2 ? " to " : " ") + pair[1]);
    EXPECT_GT(ExpectAgreement(answers_, queries, {}), queries.size() / 2);
}

TEST_F(Agreement, FactorsGiveTheProgramsDigits) {
    const std::vector<std::uint16_t>& classes = answers_.Names().Classes();
    DecimalMark = '.';
    for (const std::uint16_t c : classes) {
        std::uint16_t from = 0, to = 0;
        const std::string fromName = RandomName(c, from), toName = RandomName(c, to);
        const std::optional<TQueryAnswer> answer = answers_.Answer(fromName + " to " + toName);
        ASSERT_TRUE(answer) << fromName << " to " << toName;
        // By the catalogue's names, which find the pair where the reader
        // may not know a name typed ("pyeong").
        const std::string& source = answer->FromName;
        const std::string& destination = answer->ToName;
        const TRun general = RunProgram({kPublished, "--factor", source, destination});
        const TRun exponent = RunProgram({kPublished, "-e", "--factor", source, destination});
        const TRun window = RunProgram({"--factor", fromName, toName});
        ASSERT_EQ(window.Code, 0) << window.Err;
        const std::string left = "1 " + answer->FromName + " = ";
        if (EndsWith(answer->Description, kCatalogueDigits)) {
            EXPECT_NE(general.Code, 0) << fromName << " to " << toName;
            EXPECT_EQ(answer->Title + "\n", left + window.Out.substr(0, window.Out.size() - 1) +
                                                " " + answer->ToName + "\n");
            continue;
        }
        ASSERT_EQ(general.Code, 0) << general.Err;
        ASSERT_EQ(exponent.Code, 0) << exponent.Err;
        EXPECT_EQ(answer->Title + "\n", left + general.Out.substr(0, general.Out.size() - 1) + " " +
                                            answer->ToName + "\n");
        EXPECT_EQ(answer->ExponentTitle + "\n",
                  left + exponent.Out.substr(0, exponent.Out.size() - 1) + " " + answer->ToName +
                      "\n");
        // The window's factor box, named where it differs.
        EXPECT_EQ(CatalogueNote(answer->Description) + "\n",
                  window.Out == general.Out ? "\n" : window.Out)
            << fromName << " to " << toName;
        const std::optional<TQueryAnswer> back = answers_.FromId(answer->Id);
        ASSERT_TRUE(back) << answer->Id;
        EXPECT_EQ(back->Title, answer->Title);
    }
}

} // namespace
} // namespace zorvik::query
