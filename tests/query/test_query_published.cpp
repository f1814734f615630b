// The search's answers at the published values: compounds, prefixes,
// temperatures and gauge pressures as rows, with the catalogue's names and
// its differing digits where the text names a catalogue pair; pairs that do
// not convert as notes; Ids bounded.
#include "catalogue/ConvTbl3.h"
#include "numbers/NumberForms.h"
#include "query/Query.h"

#include <gtest/gtest.h>

#include <string>

namespace zorvik::query {
namespace {

class StoredQueries : public ::testing::Test {
protected:
    void TearDown() override {
        DecimalMark = '.';
        ConvTbl3::ResetCatalogue();
    }
    TQueryAnswers answers_;
};

// Answers at the published values, rows as the search shows them: the
// names as typed and the dimension where the catalogue has no pair, the
// catalogue's names and its differing digits where it has one, what the
// reader took where it had a choice.
// The length is the table's: one row a query.
TEST_F(StoredQueries, PublishedAnswersOfCompoundsPrefixesTemperaturesAndGauge) {
    DecimalMark = '.';
    const struct {
        const char *query, *title, *description;
        bool windowShows;
    } cases[] = {
        {"100 kPa psi", "100 kPa = 14.5037737730209 psi",
         "Pressure \u00B7 factor 0.145037737730209 \u00B7 1.4503773773020922E1", false},
        {"1 Mg to mg", "1 Mg = 1000000000 mg", "Mass \u00B7 factor 1000000000 \u00B7 1E9", false},
        {"1 µs ms", "1 µs = 0.001 ms", "Time \u00B7 factor 0.001 \u00B7 1E-3", false},
        // Temperatures: no factor, which would not be the conversion.
        {"70 °F °C", "70 °F = 21.1111111111111 °C", "Temperature \u00B7 2.1111111111111111E1",
         false},
        {"-40 F in C", "-40 F = -40 C",
         "Temperature \u00B7 -4E1 \u00B7 \u00B0F is the degree Fahrenheit; \u00B0C is the degree Celsius", false},
        {"°F °C", "1 °F = -17.2222222222222 °C", "Temperature \u00B7 -1.7222222222222222E1",
         false},
        {"10 Δ°C Δ°F", "10 Δ°C = 18 Δ°F", "Temperature \u00B7 factor 1.8 \u00B7 1.8E1", false},
        {"30 psig bara", "30 psig = 3.08167718795051 bara",
         "Pressure \u00B7 3.0816771879505084E0 \u00B7 gauge pressure counts from the standard "
         "atmosphere (101.325 kPa)",
         false},
        {"30 psig psi", "30 psig = 30 psi", "Pressure \u00B7 factor 1 \u00B7 3E1", false},
        // A temperature in a compound is a difference.
        {"1 W/(m²·K) Btu/(h·ft²·°F)", "1 W/(m²·K) = 0.176110183682306 Btu/(h·ft²·°F)",
         "Heat transfer coefficient \u00B7 factor 0.176110183682306 \u00B7 "
         "1.7611018368230584E-1 \u00B7 Btu is the International Table Btu (1055.05585262 J)",
         false},
        // Catalogue pairs: the window's digits named where they differ.
        {"1 acre ft2", "1 acer = 43560 foot ^ 2",
         "Area \u00B7 factor 43560 \u00B7 4.356E4 \u00B7 catalogue: 43559.3926743409", true},
        {"0 acre ft2", "0 acer = 0 foot ^ 2",
         "Area \u00B7 factor 43560 \u00B7 0E0 \u00B7 catalogue factor: 43559.3926743409", true},
        {"1 gal L", "1 gallon (U.S. liquid) = 3.785411784 liter",
         "Volume \u00B7 factor 3.785411784 \u00B7 3.785411784E0 \u00B7 gal is the US liquid "
         "gallon (231 in\u00B3) \u00B7 catalogue: 3.785412",
         true},
        {"2.5 in mm", "2.5 inch = 63.5 milimeter", "Length \u00B7 factor 25.4 \u00B7 6.35E1", true},
        // "Btu" is the International Table one; the catalogue's is not: no pair.
        {"1 Btu J", "1 Btu = 1055.05585262 J",
         "Energy \u00B7 factor 1055.05585262 \u00B7 1.05505585262E3 \u00B7 Btu is the "
         "International Table Btu (1055.05585262 J)",
         false},
        // A name only the catalogue knows finds the pair, converted by its
        // catalogue names.
        {"1 pyeong m2", "1 평 = 3.30578512396694 meter ^ 2",
         "Area \u00B7 factor 3.30578512396694 \u00B7 3.3057851239669422E0 \u00B7 catalogue: "
         "3.3058",
         true},
        // The catalogue's TNT ton at its published value, its own beside it.
        {"1 ton (nuclear equivalent of TNT) joule",
         "1 ton (nuclear equivalent of TNT) = 4184000000 joule",
         "Energy \u00B7 factor 4184000000 \u00B7 4.184E9 \u00B7 catalogue: 4200000000", true},
        // A catalogue name the reader takes for another dimension: the
        // window's digits.
        {"2 watt / (meter ^ 2 * second) to Btu (thermochemical) / (foot ^ 2 * hour)",
         "2 watt / (meter ^ 2 * second) = 0.634420952893927 Btu (thermochemical) / (foot ^ 2 * hour)",
         "Energy / (area * time) \u00B7 factor 0.317210476446964 \u00B7 6.3442095289392704E-1 "
         "\u00B7 catalogue digits",
         true},
        // Expressions, as zorvik-convert reads them: no window shows them.
        {"5'10\" m", "5'10\" m = 1.778", "Expression \u00B7 1.778E0", false},
        {"3 ft + 4 in cm", "3 ft + 4 in cm = 101.6", "Expression \u00B7 1.016E2", false},
        {"1.8 m to ft+in", "1.8 m to ft+in = 5 ft 10.8661417322835 in",
         "Expression \u00B7 5 ft 1.0866141732283465E1 in", false},
    };
    for (const auto& c : cases) {
        const std::optional<TQueryAnswer> answer = answers_.Answer(c.query);
        ASSERT_TRUE(answer) << c.query;
        EXPECT_FALSE(answer->Note) << c.query;
        EXPECT_EQ(answer->Title, c.title);
        EXPECT_EQ(answer->Description, c.description);
        EXPECT_EQ(answer->WindowShows, c.windowShows) << c.query;
        for (const char ch : answer->Id)
            EXPECT_TRUE(ch > ' ' && ch < 0x7F) << answer->Id;
        const std::optional<TQueryAnswer> back = answers_.FromId(answer->Id);
        ASSERT_TRUE(back) << answer->Id;
        EXPECT_EQ(back->Title, answer->Title);
        EXPECT_EQ(back->Description, answer->Description);
        EXPECT_EQ(back->WindowShows, answer->WindowShows);
    }
}

// Both units read but do not convert: a note that says why. A name the
// reader does not know: nothing (the next keystroke may complete it).
TEST_F(StoredQueries, UnitsThatDoNotConvertAreNotesUnknownNamesNothing) {
    DecimalMark = '.';
    const struct {
        const char *query, *note; // nullptr: no answer
    } cases[] = {
        {"1 kWh kW", "'kWh' is an energy and 'kW' a power: they do not convert"},
        {"kWh to kW", "'kWh' is an energy and 'kW' a power: they do not convert"},
        {"2 inch kilogram", "'inch' is a length and 'kilogram' a mass: they do not convert"},
        {"1 °C Δ°F", "'°C' is an absolute temperature and 'Δ°F' a temperature difference: they "
                     "do not convert"},
        {"-500 °C K", "-500 °C is below absolute zero (-273.15 °C)"},
        {"1 kWh", nullptr},
        {"1 kPa xyz", nullptr},
        {"1 kPa p", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<TQueryAnswer> answer = answers_.Answer(c.query);
        if (!c.note) {
            EXPECT_FALSE(answer) << c.query << ": " << answer->Title;
            continue;
        }
        ASSERT_TRUE(answer) << c.query;
        EXPECT_TRUE(answer->Note) << c.query;
        EXPECT_EQ(answer->Title, c.note);
        EXPECT_EQ(answer->Description, "Zorvik cannot convert this");
        const std::optional<TQueryAnswer> back = answers_.FromId(answer->Id);
        ASSERT_TRUE(back) << answer->Id;
        EXPECT_EQ(back->Title, answer->Title);
    }
}

// The text is the Id: its length is bounded, so no answer's Id is longer.
TEST_F(StoredQueries, IdsAreBounded) {
    DecimalMark = '.';
    const std::string zeros(kLongestQuery - 20, '0');
    const std::optional<TQueryAnswer> longest = answers_.Answer("1" + zeros + " °F °C");
    ASSERT_TRUE(longest);
    EXPECT_LE(longest->Id.size(), kLongestId);
    EXPECT_FALSE(answers_.Answer("1" + zeros + std::string(40, '0') + " °F °C"));
}

} // namespace
} // namespace zorvik::query
