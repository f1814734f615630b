// The query parser and its answers: each form, the decimal marks, case,
// Korean names as typed, names with blanks, unknown and ambiguous names, and
// the texts that are no conversion, over the stored catalogue and over small
// fixtures with names that read more than one way.
#include "FixtureCatalogue.h"
#include "catalogue/ConvTbl3.h"
#include "numbers/NumberForms.h"
#include "query/Query.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zorvik::query {
namespace {

using testing::FixtureUnit;

// A text and what it must read as: empty names for no conversion.
struct TCase {
    // The query as typed. In a row for no conversion the three strings below stay empty; an empty
    // `from` alone marks such a row, and the other two are then not looked at.
    std::string text;
    // The listed names expected for both units, and the value as text, written with the decimal
    // mark in force; an empty value stands for a query that asks for the factor alone.
    std::string from, to, value;
};

// Parses every text and looks the units found up in ConvTbl3::UnitSources by number, so the
// catalogue `names` was built over must still be the one loaded. A conversion that is not read
// ends this function at once: the later rows of that table go unchecked, while the calling test
// runs on.
void ExpectReadings(const TUnitNames& names, const std::vector<TCase>& cases) {
    for (const TCase& c : cases) {
        const std::optional<TQuery> query = ParseQuery(names, c.text);
        if (c.from.empty()) {
            EXPECT_FALSE(query) << "'" << c.text << "' read as a conversion";
            continue;
        }
        // Fatal, because the checks below dereference the optional.
        ASSERT_TRUE(query) << "'" << c.text << "' not read";
        // The listed spelling is compared, not the typed one: "INCH" must come back as "inch". The
        // expected names in the tables therefore have to match the catalogue character for
        // character, blanks inside parentheses included.
        EXPECT_EQ(ConvTbl3::UnitSources[query->Units.From.Unit].Name, c.from) << c.text;
        EXPECT_EQ(ConvTbl3::UnitSources[query->Units.To.Unit].Name, c.to) << c.text;
        // Equal names would not prove this, since one name can stand in two classes, as "meter"
        // does in a fixture below.
        EXPECT_EQ(query->Units.From.Class, query->Units.To.Class) << c.text;
        // Compared as text, so a rewritten number fails even if its worth is the same: "+.5" keeps
        // its plus and its bare point, and "1,5e3" becomes "1.5e3" with the small e kept.
        EXPECT_EQ(query->Value, c.value) << c.text;
    }
}

// Each test gets a new object and so a new TQueryAnswers, over the stored catalogue. The decimal
// mark and the catalogue are global and outlive it, which is why they are put back after each
// test.
class StoredQueries : public ::testing::Test {
protected:
    // Runs even when a fatal check cut the test short, so a comma mark set by one test cannot
    // reach the next.
    void TearDown() override {
        DecimalMark = '.';
        ConvTbl3::ResetCatalogue();
    }
    // Built before the test body sets DecimalMark, so the mark has to be read at each query and
    // not kept from construction.
    TQueryAnswers answers_;
};

// Hangul as some input methods send it: conjoining jamo, not syllables.
const std::string kDecomposedGeun = "\xE1\x84\x80\xE1\x85\xB3\xE1\x86\xAB"; // 근

TEST_F(StoredQueries, FormsCaseBlanksAndKoreanWithThePointMark) {
    DecimalMark = '.';
    // Whether a lone comma may group digits depends on what stands around it. In "1,000" three
    // digits follow a single one, which could be a thousand, so the text is refused. "2,5" has too
    // few digits after the comma, "0,125" starts with a zero and "1234,567" has four digits in
    // front, so those can only be decimals.
    ExpectReadings(
        answers_.Names(),
        {
            {"2.5 inch milimeter", "inch", "milimeter", "2.5"},
            {"2.5 inch to milimeter", "inch", "milimeter", "2.5"},
            {"2.5 inch in milimeter", "inch", "milimeter", "2.5"},
            {"  2.5   INCH \t To  Milimeter  ", "inch", "milimeter", "2.5"},
            {"-2.5 foot inch", "foot", "inch", "-2.5"},
            {"+.5 foot inch", "foot", "inch", "+.5"},
            {"1E3 meter foot", "meter", "foot", "1E3"},
            {"1 light year meter", "light year", "meter", "1"},
            {"1 Light  Year to mile (u.s. statute)", "light year", "mile (U.S. statute)", "1"},
            {"3 day ( mean solar) hour (mean solar)", "day ( mean solar)", "hour (mean solar)",
             "3"},
            {"1 근 kilogram", "근", "kilogram", "1"},
            {"2 관 to 근", "관", "근", "2"},
            {"1 " + kDecomposedGeun + " in kilogram", "근", "kilogram", "1"},
            {"1 평 평방자", "평", "평방자", "1"},
            // The factor alone: "to", never "in".
            {"foot inch", "foot", "inch", ""},
            {"FOOT  to   inch", "foot", "inch", ""},
            {"light year to meter ^ 2", "", "", ""}, // two classes
            {"light year to angstrom", "light year", "angstrom", ""},
            {"foot in inch", "", "", ""},
            // The other mark, where it can be nothing else, is read as
            // the decimal mark and written with ours; where it may group
            // digits, the text is no conversion.
            {"2,5 inch milimeter", "inch", "milimeter", "2.5"},
            {"-,5 inch milimeter", "inch", "milimeter", "-.5"},
            {"1,5e3 inch milimeter", "inch", "milimeter", "1.5e3"},
            {"1,000 inch milimeter", "", "", ""},
            {"1,000,000 inch milimeter", "", "", ""},
            {"0,125 inch milimeter", "inch", "milimeter", "0.125"},
            {"1234,567 inch milimeter", "inch", "milimeter", "1234.567"},
            {"1,2.5 inch milimeter", "", "", ""},
        });
}

TEST_F(StoredQueries, TheUsersCommaMark) {
    DecimalMark = ',';
    // The mirror of the table above: the point is now the foreign mark. "2.5" is rewritten to
    // "2,5", while "12.500" could be twelve and a half or twelve thousand five hundred and is
    // refused.
    ExpectReadings(answers_.Names(), {
                                         {"2,5 inch milimeter", "inch", "milimeter", "2,5"},
                                         {"-,5 foot to inch", "foot", "inch", "-,5"},
                                         {"2.5 inch milimeter", "inch", "milimeter", "2,5"},
                                         {"12.500 inch milimeter", "", "", ""},
                                     });
    // 0.5 times 25.4 is 12.7. The user's mark has to appear in the value as typed and in the
    // result, in both number forms.
    const std::optional<TQueryAnswer> answer = answers_.Answer("0,5 inch in milimeter");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Title, "0,5 inch = 12,7 milimeter");
    EXPECT_EQ(answer->ExponentTitle, "0,5 inch = 1,27E1 milimeter");
}

TEST_F(StoredQueries, NonQueriesAndUnknownNamesReadAsNothing) {
    DecimalMark = '.';
    std::vector<TCase> cases;
    // Near misses matter most here. "2.5 inch" lacks a second unit, "2 inch kilogram" names two
    // known units of different classes, and "2 inch to to milimeter" has one "to" too many in a
    // catalogue with no unit of that name. A line break does not separate words, though a tab
    // does. The very long texts must also end in no reading.
    for (const std::string& text : std::vector<std::string>{
             "",
             " ",
             " \t ",
             "2.5",
             "-",
             ".",
             "i",
             "in",
             "inc",
             "inch",
             "to",
             "weather",
             "https://example.org/search?q=2.5+inch+milimeter",
             "2.5 inch",
             "inch to",
             "to inch",
             "2.5 to inch",
             "2.5 inch to",
             "2.5 inch milimeter extra",
             "2.5 inch milimeterr",
             "2.5 furlong meter",
             "foot furlong",
             "2 inch kilogram",
             "2 inch to to milimeter",
             "2.5.1 inch milimeter",
             "2.5E inch milimeterr",
             "inch milimeter 2.5",
             "2.5 inch\nmilimeter",
             std::string(10000, 'x'),
             std::string(10000, '7'),
             "1 " + std::string(10000, ' ') + "x",

             "2.5 " + std::string(300, 'a') + " milimeter",
         })
        cases.push_back({text, "", "", ""});
    ExpectReadings(answers_.Names(), cases);
    // Blanks, however many, are no text to search.
    ExpectReadings(answers_.Names(),
                   {{std::string(5000, ' ') + "2.5 inch milimeter" + std::string(5000, '\t'),
                     "inch", "milimeter", "2.5"}});
}

TEST_F(StoredQueries, AnswersCarryTheWindowsDigitsInBothForms) {
    DecimalMark = '.';
    // The plain title rounds to 15 significant digits and the exponent title to 17, with trailing
    // zeros dropped: 1 / 0.6 gives 1.66666666666667 and 1.6666666666666667E0. A null title means
    // that only the class name is checked for that row.
    const struct {
        const char *query, *title, *exponentTitle, *className;
    } cases[] = {
        {"2.5 inch milimeter", "2.5 inch = 63.5 milimeter", "2.5 inch = 6.35E1 milimeter",
         "Length"},
        {"foot to inch", "1 foot = 12 inch", "1 foot = 1.2E1 inch", "Length"},
        {"1 kilogram 근", "1 kilogram = 1.66666666666667 근",
         "1 kilogram = 1.6666666666666667E0 근", "Mass"},
        {"milimeter inch", "1 milimeter = 0.0393700787401575 inch",
         "1 milimeter = 3.937007874015748E-2 inch", "Length"},
        {"2 psi (pound force / inch ^ 2) to pascal", nullptr, nullptr, "Pressure & Stress"},
    };
    for (const auto& c : cases) {
        const std::optional<TQueryAnswer> answer = answers_.Answer(c.query);
        ASSERT_TRUE(answer) << c.query;
        // A null pointer must not reach the string comparison, so rows without titles skip it.
        if (c.title) {
            EXPECT_EQ(answer->Title, c.title);
            EXPECT_EQ(answer->ExponentTitle, c.exponentTitle);
        }
        EXPECT_EQ(answer->ClassName, c.className) << c.query;
    }
    // The same pair again, after a factor: F-E is back off, the factor box
    // shows again.
    ASSERT_TRUE(answers_.Answer("foot inch"));
    // The second of two equal queries on the same object is the one checked, because what the
    // first leaves behind could change it.
    EXPECT_EQ(answers_.Answer("foot inch")->Title, "1 foot = 12 inch");
    // "in" has to be taken as the separator between two names that hold blanks themselves, and all
    // three parts must come back apart from each other.
    const std::optional<TQueryAnswer> named =
        answers_.Answer("1 light year in mile (U.S. statute)");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->FromName, "light year");
    EXPECT_EQ(named->ToName, "mile (U.S. statute)");
    EXPECT_EQ(named->Value, "1");
    // The pair shown last, after the user's decimal mark changed: the factor
    // box is written afresh, not read as the last answer left it.
    ASSERT_TRUE(answers_.Answer("milimeter inch"));
    DecimalMark = ',';
    const std::optional<TQueryAnswer> comma = answers_.Answer("milimeter inch");
    ASSERT_TRUE(comma);
    EXPECT_EQ(comma->Title, "1 milimeter = 0,0393700787401575 inch");
}

TEST_F(StoredQueries, AValueCalcRefusesGivesNoAnswer) {
    DecimalMark = '.';
    // Either the value or the result is too large. 1E4932 meter would be 1E4935 milimeter, and the
    // twenty nines with E4920 come to about 1E4940, so looking at the typed exponent alone would
    // not catch them.
    for (const char* refused :
         {"1E5000 meter foot", "1E4932 meter milimeter", "1E4931 light year angstrom",
          "99999999999999999999E4920 foot inch"})
        EXPECT_FALSE(answers_.Answer(refused)) << refused;
    // ... and leaves nothing behind for the next query.
    ASSERT_TRUE(answers_.Answer("2 foot inch"));
    // Asked a second time, so that neither the refusals nor the first good answer may disturb it:
    // 2 times 12 is 24.
    EXPECT_EQ(answers_.Answer("2 foot inch")->Title, "2 foot = 24 inch");
}

TEST_F(StoredQueries, IdsBringTheirAnswersBack) {
    // The slash stands for a user's mark that is neither point nor comma: "2/5 inch" is then two
    // and a half inches, and its Id must still bring that value back.
    for (const char mark : {'.', ',', '/'}) {
        DecimalMark = mark;
        const std::string m(1, mark);
        // Between them the queries put a mark, a negative exponent, an absent value, blanks within
        // a name and Korean in both encodings through the Id.
        for (const std::string& query : std::vector<std::string>{
                 "2" + m + "5 inch milimeter", "-1" + m + "5E-3 light year to angstrom",
                 "foot inch", "3 평 meter ^ 2", "1 " + kDecomposedGeun + " kilogram"}) {
            const std::optional<TQueryAnswer> answer = answers_.Answer(query);
            ASSERT_TRUE(answer) << query;
            // Both bounds are needed for the Korean names. Their UTF-8 bytes are negative where
            // char is signed and fail the first test; where it is unsigned they are above 0x7F and
            // fail the second. The first also rules out blanks.
            for (const char c : answer->Id)
                EXPECT_TRUE(c > ' ' && c < 0x7F) << answer->Id;
            // Read under the same decimal mark that the Id was made with. Every field compared
            // below must survive, the Id itself included.
            const std::optional<TQueryAnswer> back = answers_.FromId(answer->Id);
            ASSERT_TRUE(back) << answer->Id;
            EXPECT_EQ(back->Id, answer->Id);
            EXPECT_EQ(back->Title, answer->Title);
            EXPECT_EQ(back->ExponentTitle, answer->ExponentTitle);
            EXPECT_EQ(back->ClassName, answer->ClassName);
            EXPECT_EQ(back->FromName, answer->FromName);
            EXPECT_EQ(back->ToName, answer->ToName);
            EXPECT_EQ(back->Value, answer->Value);
        }
    }
    DecimalMark = '.';
    // An earlier version's Ids, which a desktop may still hold, still read:
    // the catalogue pair by its numbers, the note by its text.
    const std::optional<TQuery> pair = ParseQuery(answers_.Names(), "2.5 inch milimeter");
    ASSERT_TRUE(pair);
    // The layout is class, FROM unit, TO unit, then the value. One class number is enough because
    // both units share it. The numbers are taken from a parsed query, so the test does not depend
    // on where these units stand in the catalogue.
    const std::string units = "zq_" + std::to_string(pair->Units.From.Class) + "_" +
                              std::to_string(pair->Units.From.Unit) + "_" +
                              std::to_string(pair->Units.To.Unit);
    const std::string id = units + "_2.5";
    const std::optional<TQueryAnswer> old = answers_.FromId(id);
    ASSERT_TRUE(old);
    // The answer keeps the Id it was asked for by, in its old form.
    EXPECT_EQ(old->Id, id);
    EXPECT_EQ(old->Title, answers_.Answer("2.5 inch milimeter")->Title);
    EXPECT_TRUE(old->WindowShows);
    // The text decodes to "1,000 inch mm", whose comma may group digits, so what comes back is a
    // note and not a conversion.
    const std::optional<TQueryAnswer> oldNote = answers_.FromId("zn_1,000%20inch%20mm");
    ASSERT_TRUE(oldNote);
    EXPECT_TRUE(oldNote->Note);
    // Each Id breaks in its own way: a missing unit or value, an escape cut short ("2%") or not
    // hexadecimal ("%G1"), an unknown prefix, one field too many, raw blanks where an Id holds
    // "%20", or a text with no second unit. None may yield an answer, not even a note.
    for (const std::string& bad : std::vector<std::string>{
             std::string(), std::string("zq_"), units.substr(0, units.rfind('_')), units + "_",
             units + "_2%", units + "_2%G1", units + "_abc", units + "_2 5", "zq_65535_1_2",
             "zq_0_1_2", "xx" + id.substr(2), id + "_1", "zq_2_1_1" /* Mass, Length's units */,
             "zp_", "zp_2.5%20inch", "zp_2.5 inch milimeter", "zp_2.5%20inch%20milimeter%",
             "zp_2.5%20inch%20milimeter%G1", "zp_hello", "zn_2.5%20inch",
             "zp_1%20" + std::string(300, '0') + "%20kPa%20psi"})
        EXPECT_FALSE(answers_.FromId(bad)) << bad;
}

// The same forms read by the quantity reader: compounds, prefixes,
// temperatures and gauge pressures split into value, FROM and TO, and how
// near a text that does not convert came.
TEST(QuantityQueries, FormsOfCompoundsPrefixesTemperaturesAndGauge) {
    // A plain test has no TearDown to restore the mark, so it is set here, and the point is also
    // what later tests start from.
    DecimalMark = '.';
    // Mismatch is for two units that are both known but do not convert, such as energy to power or
    // a temperature to a temperature difference; Unread is for text that could not be split into
    // known units. The partner settles a name with two meanings: F is Fahrenheit beside C and the
    // farad beside µF. Names are expected as typed, not in a listed spelling.
    const struct {
        const char *text, *value, *from, *to;
        EPairReading reading;
    } cases[] = {
        {"2.5 km/h to m/s", "2.5", "km/h", "m/s", EPairReading::Converts},
        {"  1,5 W/(m²·K) in Btu/(h·ft²·°F) ", "1.5", "W/(m²·K)", "Btu/(h·ft²·°F)",
         EPairReading::Converts},
        {"kPa psi", "", "kPa", "psi", EPairReading::Converts},
        {"3 pounds per square inch kPa", "3", "pounds per square inch", "kPa",
         EPairReading::Converts},
        {"70 °F °C", "70", "°F", "°C", EPairReading::Converts},
        {"-40 F C", "-40", "F", "C", EPairReading::Converts},
        {"1 F µF", "1", "F", "µF", EPairReading::Converts}, // the farad
        {"10 delta degC to delta_degF", "10", "delta degC", "delta_degF", EPairReading::Converts},
        {"30 bar g to kPa(a)", "30", "bar g", "kPa(a)", EPairReading::Converts},
        {"psig in bara", "", "", "", EPairReading::Unread}, // "in" only after a value
        {"1 kWh kW", "", "", "", EPairReading::Mismatch},
        {"1 °C Δ°F", "", "", "", EPairReading::Mismatch},
        {"1 kPa xyz", "", "", "", EPairReading::Unread},
        {"1,000 kPa psi", "", "", "", EPairReading::Unread}, // grouped, or a decimal?
        {"weather", "", "", "", EPairReading::Unread},
    };
    for (const auto& c : cases) {
        // Fresh for each row, so a value or reason left by the row before cannot make this one
        // pass.
        TQuantityQuery read;
        std::string why;
        EXPECT_EQ(ReadQuantityQuery(c.text, read, why), c.reading) << c.text << ": " << why;
        if (c.reading != EPairReading::Converts) {
            // A text that does not convert must come with a reason; its value and names are not
            // checked.
            EXPECT_NE(why, "") << c.text;
            continue;
        }
        EXPECT_EQ(read.Value, c.value) << c.text;
        EXPECT_EQ(read.Conversion.FromName, c.from) << c.text;
        EXPECT_EQ(read.Conversion.ToName, c.to) << c.text;
    }
}

// Catalogues other than ours: a unit named "to", names that read two ways.
class FixtureQueries : public ::testing::Test {
protected:
    // Puts the given units in place of the stored catalogue and returns answers built over them.
    // The strings must be in use before TQueryAnswers is made, or its names would come from the
    // wrong catalogue. The reference holds until the next Load or the end of the test.
    TQueryAnswers& Load(const std::vector<FixtureUnit>& units) {
        testing::UseStrings(testing::MakeCatalogue(" " + std::to_string(units.size()), units));
        answers_ = std::make_unique<TQueryAnswers>();
        DecimalMark = '.';
        return *answers_;
    }
    // The answers go first, while the catalogue they were built over is still in place. The loader
    // is then cleared and the catalogue reset, so that later tests do not see the fixture's units.
    // The decimal mark needs no restoring: Load sets the point and these tests never change it.
    void TearDown() override {
        answers_.reset();
        ConvTbl3::SetStringLoader({});
        ConvTbl3::ResetCatalogue();
    }
    // A pointer, unlike the member in StoredQueries, because construction has to wait for Load.
    std::unique_ptr<TQueryAnswers> answers_;
};

TEST_F(FixtureQueries, ASeparatorThatIsAlsoANameOrPartOfOne) {
    // Two classes, "len" and "mas", with "to" and "in" as units of the first and "to pound" as a
    // unit of the second, so that one "to" may be a separator, a unit or the start of a name.
    TQueryAnswers& answers = Load({{"foot", "", "len", " 1"},
                                   {"inch", "", "len", " 2"},
                                   {"to", "", "len", " 3"},
                                   {"in", "", "len", " 4"},
                                   {"pound", "", "mas", " 1"},
                                   {"to pound", "", "mas", " 2"}});
    // "2 to in" has no word to spare for a separator, so both words are units. In "2 to to in" the
    // middle "to" separates, and in "2 in in to" the middle "in" does, which the leading value
    // allows.
    ExpectReadings(answers.Names(), {
                                        {"2 foot to inch", "foot", "inch", "2"},
                                        // A separator reading needs a name on both sides.
                                        {"2 foot to", "foot", "to", "2"},
                                        {"2 to in", "to", "in", "2"},
                                        {"2 to to in", "to", "in", "2"},
                                        {"2 in in to", "in", "to", "2"},
                                        {"foot to in", "foot", "in", ""},
                                        // Readings of two classes: none names a conversion.
                                        {"foot to pound", "", "", ""},
                                        {"to to pound", "", "", ""},
                                        // "pound" to "pound", or "pound" | "to pound": two pairs.
                                        {"pound to pound", "", "", ""},
                                        {"2 pound to pound", "", "", ""},
                                    });
}

TEST_F(FixtureQueries, ANameWithTheSeparatorInside) {
    TQueryAnswers& answers = Load({{"foot", "", "len", " 1"},
                                   {"foot to", "", "len", " 2"},
                                   {"inch", "", "len", " 3"},
                                   {"inch in", "", "len", " 4"}});
    // A value can add a reading. "inch in foot" can only be "inch in" and "foot", but with a 2 in
    // front "inch" in "foot" becomes possible too; that makes two pairs, so the text is refused.
    // "2 foot to foot to" is likewise "foot" to "foot to", or "foot to" twice.
    ExpectReadings(answers.Names(), {
                                        // "foot" to "inch", or "foot to" | "inch".
                                        {"2 foot to inch", "", "", ""},
                                        {"foot to inch", "", "", ""},
                                        {"2 foot to foot to", "", "", ""},
                                        // "inch" | "in inch" too: a square inch,
                                        // as "inch in" reads.
                                        {"inch in inch", "", "", ""},
                                        // "in" separates only after a value.
                                        {"inch in foot", "inch in", "foot", ""},
                                        {"2 inch in foot", "", "", ""},
                                    });
}

TEST_F(FixtureQueries, NamesThatReadTwoWaysAreNoQuery) {
    // "pound" alone is no unit here, only part of two names, and "meter" is listed in both "len"
    // and "are". The last string of a row is the unit's factor within its class.
    TQueryAnswers& answers = Load({{"foot", "", "len", " 1"},
                                   {"foot pound", "", "len", " 2"},
                                   {"pound inch", "", "len", " 3"},
                                   {"inch", "", "len", " 4"},
                                   {"2 foot", "", "len", " 5"},
                                   {"meter", "", "len", " 1"},
                                   {"meter", "", "are", " 1"},
                                   {"acre", "", "are", " 4046.8"}});
    // "foot pound inch" splits after "foot" or after "foot pound", so it is refused; "inch foot
    // pound" splits in one place only. "2 foot inch" is a value with "foot", or the unit "2 foot"
    // with no value, but a 3 in front leaves just the second unit name. "acre" exists in one class
    // and so decides which "meter" is meant, while "meter meter" fits both classes.
    ExpectReadings(answers.Names(), {
                                        {"foot pound inch", "", "", ""},
                                        {"1 foot pound inch", "", "", ""},
                                        {"inch foot pound", "inch", "foot pound", ""},
                                        // "pound foot" is "foot pound" written
                                        // the other way round.
                                        {"foot pound foot", "", "", ""},
                                        // A value, or the name "2 foot"?
                                        {"2 foot inch", "", "", ""},
                                        {"3 2 foot inch", "2 foot", "inch", "3"},
                                        {"acre meter", "acre", "meter", ""},
                                        {"meter meter", "", "", ""},
                                        {"1 meter to meter", "", "", ""},
                                    });
    // The class chosen by "acre" carries through to the arithmetic: 1 times 4046.8 divided by the
    // 1 of "meter" in "are".
    const std::optional<TQueryAnswer> area = answers.Answer("1 acre meter");
    ASSERT_TRUE(area);
    EXPECT_EQ(area->Title, "1 acre = 4046.8 meter");
}

} // namespace
} // namespace zorvik::query
