// The names people type for the catalogue's units: each one checked against
// the unit's published value (NIST SP 811, Appendix B; the SI Brochure; the
// Korean units by their legal definitions), never against the table that
// defines them, so a name that lands on the wrong unit shows.
#include "ErrorOf.h"
#include "FixtureCatalogue.h"
#include "NamesByPublishedValue.h"
#include "StoredCatalogue.h"
#include "catalogue/ConvTbl3.h"
#include "numbers/NumberForms.h"
#include "query/Query.h"
#include "query/UnitNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace zorvik::query {
namespace {

using OtherNames = testing::StoredCatalogue;

using namespace named;

// The catalogue's factor, through its exponent form (17 digits): Extended is
// no long double where the software type stands for it.
double FactorOf(const TUnitRef& unit) {
    // The call below passes no mark of its own, and strtod in the "C" locale reads only '.' as the
    // decimal mark. With ',' in the text it would stop there and drop every digit after it, so the
    // mark is set before the text is made.
    DecimalMark = '.';
    // unit.Unit is an index into UnitSources. The temporary string lives to the end of the full
    // expression, so the pointer from c_str() stays valid while strtod reads it. Seventeen digits
    // are enough to identify a double, so the trip through text adds an error far below the 1e-4
    // of the strictest rows.
    return std::strtod(FormatExponent(ConvTbl3::UnitSources[unit.Unit].Factor).c_str(), nullptr);
}

TEST_F(OtherNames, EachNameIsItsUnitByPublishedValue) {
    const TUnitNames names;
    for (const TNamed& named : kNamed) {
        const std::vector<TUnitRef>* found = names.Find(named.Typed);
        if (!found || found->size() != 1) {
            ADD_FAILURE() << named.Typed << " names " << (found ? found->size() : 0) << " units";
            continue;
        }
        const double factor = FactorOf(found->front());
        EXPECT_NEAR(factor / named.Si, 1.0, named.Tolerance)
            << named.Typed << " read as " << ConvTbl3::UnitSources[found->front().Unit].Name;
    }
}

TEST_F(OtherNames, TheTableIsSound) {
    // Every catalogue name reads, and a unit's other names are the
    // spellings units.txt gives it, its own name left out.
    const TUnitNames names;
    EXPECT_EQ(names.OtherNameFaults(), std::vector<std::string>{});
    EXPECT_EQ(names.OtherNamesOf(names.Find("inch")->front()),
              (std::vector<std::string>{"\"", "in", "inches"}));
    // A prefixed unit takes its prefix's symbol and name.
    const std::vector<std::string> mm = names.OtherNamesOf(names.Find("milimeter")->front());
    for (const char* other : {"mm", "millimeter", "millimetres"})
        EXPECT_NE(std::find(mm.begin(), mm.end(), other), mm.end()) << other;
}

// Gives the catalogue's own spelling for a unit, which is what the expected texts below hold. The
// std::string matters: the expected side is a const char*, and two such pointers would be compared
// by address instead of by their characters.
std::string NameOf(const TUnitRef& unit) {
    return ConvTbl3::UnitSources[unit.Unit].Name;
}

TEST_F(OtherNames, TheOtherUnitSettlesWhatANameMeans) {
    const TUnitNames names;
    const struct {
        const char *From, *To, *Source, *Destination;
    } cases[] = {
        {"oz", "g", "ounce (avoirdupois)", "gram"},
        {"oz", "ml", "fluid ounce (U.S.)", "centimeter ^ 3"},
        {"ft lbf", "J", "foot * pound force", "joule"},
        {"ft lbf", "N·m", "pound force * foot", "N * meter"},
        {"lb ft", "Nm", "pound force * foot", "N * meter"},
        {"min", "h", "minute (mean solar)", "hour (mean solar)"},
        // Case tells these apart, and only these: "Cal" is the food calorie.
        {"Cal", "cal", "kilo-calorie (kg, thermochemical)", "calorie (thermochemical)"},
        {"KN", "mph", "knot ( Int'l)", "mile / hour (U.S. statute)"},
        // Units of one value: the one named as written ("J" the joule, "W·s"
        // the watt * second, "N·m" the moment).
        {"J", "W·s", "joule", "watt * second"},
        {"N·m", "lbf·ft", "N * meter", "pound force * foot"},
        // Units of one class and one factor: one answer, the plain name.
        {"t", "kg", "tonne", "kilogram"},
        // The catalogue's Btu is the thermochemical one, which plain "Btu"
        // is where the International Table one is not to be had.
        {"Btu", "J", "British thermal unit (thermochemical)", "joule"},
        // The gill is the US one, as the quantity reader reads it.
        {"gill", "ml", "gil (U.S.)", "centimeter ^ 3"},
        {"UK gill", "ml", "gil (U.K.)", "centimeter ^ 3"},
    };
    for (const auto& c : cases) {
        const TUnitPair pair = names.Resolve(c.From, c.To);
        EXPECT_EQ(NameOf(pair.From), c.Source) << c.From << " " << c.To;
        EXPECT_EQ(NameOf(pair.To), c.Destination) << c.From << " " << c.To;
    }
}

// Two units of one class that a name reads as, with different factors: no
// guess (the stored catalogue has none).
TEST(OtherNamesOfAnotherCatalogue, TwoUnitsOfOneClassAreNamedNeverGuessed) {
    testing::UseStrings(testing::MakeCatalogue(" 3", {{"ton (metric)", "", "mas", " 1000"},
                                                      {"tonne", "", "mas", " 999"},
                                                      {"kilogram", "", "mas", " 1"}}));
    ConvTbl3::ResetCatalogue();
    ConvTbl3::LoadUnitSources();
    ConvTbl3::BuildUnitClasses();
    {
        const TUnitNames names;
        EXPECT_EQ(testing::ErrorOf<EUsageError>([&] { names.Resolve("t", "kg"); }),
                  "'t' may be 'ton (metric)' or 'tonne': name one of them");
    }
    ConvTbl3::SetStringLoader({});
    ConvTbl3::ResetCatalogue();
}

TEST_F(OtherNames, AUnitTheCatalogueLacksIsNamedNeverReplaced) {
    const TUnitNames names;
    const std::string kLacking =
        " the window's catalogue does not have; zorvik-convert converts it at its published value";
    const struct {
        const char* Typed;
        std::string Message;
    } cases[] = {
        // A spelling with several meanings says which it took.
        {"hp", "'hp', the mechanical horsepower (550 ft·lbf/s), is a power unit" + kLacking},
        {"horsepower", "'horsepower' is a power unit" + kLacking},
        {"ton", "'ton', the short ton (2000 lb), is a mass unit" + kLacking},
        {"km", "'km' is a length unit" + kLacking},
        {"nm", "'nm' is a length unit" + kLacking},
        {"Btu_IT", "'Btu_IT' is an energy unit" + kLacking},
        {"kg/s", "'kg/s' is a mass flow unit" + kLacking},
        {"m^-1 s^2", "'m^-1 s^2' is a unit of dimension m⁻¹·s²" + kLacking},
        {"°F", "'°F' is a temperature unit" + kLacking},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(names.Find(c.Typed), nullptr) << c.Typed;
        EXPECT_EQ(testing::ErrorOf<EUsageError>([&] { names.Resolve(c.Typed, "watt"); }),
                  c.Message);
    }
    // The pound-force alone is the catalogue's one force in pounds-force:
    // "pound force * inch / inch" (a force per length times a length), never
    // the kilopound force.
    const std::vector<TUnitRef>* lbf = names.Find("lbf");
    ASSERT_NE(lbf, nullptr);
    ASSERT_EQ(lbf->size(), 1u);
    EXPECT_EQ(NameOf(lbf->front()), "pound force * inch / inch");
}

TEST_F(OtherNames, WhatIsNoUnitReadsAsNone) {
    const TUnitNames names;
    for (const char* typed : {"to",
                              "per",
                              "sq",
                              "square",
                              "m/",
                              "/h",
                              "kg kg/m",
                              "m^",
                              "m^22",
                              "m^x",
                              "m2^2",
                              "sq m2",
                              "m//s",
                              "kmh/",
                              "weather",
                              "m per",
                              "cubic",
                              "squared",
                              "inch inch inch inch inch inch inch inch "
                              "inch inch inch inch inch",
                              "m·",
                              "ft lbf ft lbf ft lbf ft lbf ft lbf ft lbf ft lbf ft"}) {
        EXPECT_EQ(names.Find(typed), nullptr) << typed;
    }
    EXPECT_EQ(names.Explain("weather"), "");
    EXPECT_EQ(names.Explain("inch"), "");
    // A unit written twice is its square, as the quantity reader reads it.
    for (const char* typed : {"in in", "m*m", "m m"}) {
        const std::vector<TUnitRef>* found = names.Find(typed);
        ASSERT_NE(found, nullptr) << typed;
        EXPECT_EQ(ConvTbl3::UnitClasses[found->front().Class].Tag, "are") << typed;
    }
}

TEST_F(OtherNames, QueriesAsPeopleTypeThem) {
    TQueryAnswers answers;
    DecimalMark = '.';
    const struct {
        const char* Query;
        const char* Title; // nullptr: no answer
        bool Note = false;
    } cases[] = {
        // At the published values, in the catalogue's names.
        {"2.5 inch mm", "2.5 inch = 63.5 milimeter"},
        {"2.5 inch millimeter", "2.5 inch = 63.5 milimeter"},
        {"5 feet in meters", "5 foot = 1.524 meter"},
        {"100 km/h mph", "100 kilometer / hour = 62.1371192237334 mile / hour (U.S. statute)"},
        {"60 mph to km/h", "60 mile / hour (U.S. statute) = 96.56064 kilometer / hour"},
        {"1 atm psi", "1 atomosphere ( normal = 760 torr) = 14.6959487755134 psi (pound force / "
                      "inch ^ 2)"},
        {"10 lbs kg", "10 pound (lbm avoirdupois) = 4.5359237 kilogram"},
        {"1 acre m2", "1 acer = 4046.8564224 meter ^ 2"},
        {"100 sq ft m²", "100 foot ^ 2 = 9.290304 meter ^ 2"},
        {"1 gal l", "1 gallon (U.S. liquid) = 3.785411784 liter"},
        {"1 day hours", "1 day ( mean solar) = 24 hour (mean solar)"},
        {"1 kWh J", "1 kilowatt * hour = 3600000 joule"},
        {"1 N·m lbf·ft", "1 N * meter = 0.737562149277265 pound force * foot"},
        {"2,5 inch mm", "2.5 inch = 63.5 milimeter"}, // the other mark, written with ours
        {"1 gill ml", "1 gil (U.S.) = 118.29411825 centimeter ^ 3"}, // the US gill, the catalogue's names
        {"ft in", "1 foot = 12 inch"},
        // Units the catalogue lacks: the names as typed.
        {"1 hp W", "1 hp = 745.69987158227 W"},
        {"psi to kPa", "1 psi = 6.89475729316836 kPa"},
        {"1 MM mm", "1 milimeter = 1 milimeter"}, // the catalogue's name in any case
        // Refused, with a note that says why: a value that may be grouped,
        // units that do not convert.
        {"1,000 inch mm",
         "'1,000' may be one number with its digits grouped by ',' or a decimal "
         "with ',' for its mark; write it without grouping, and with '.' for "
         "the decimal mark",
         true},
        {"1 m s", "'m' is a length and 's' a time: they do not convert", true},
    };
    for (const auto& c : cases) {
        const std::optional<TQueryAnswer> answer = answers.Answer(c.Query);
        if (!c.Title) {
            EXPECT_FALSE(answer) << c.Query;
            continue;
        }
        ASSERT_TRUE(answer) << c.Query;
        EXPECT_EQ(answer->Title, c.Title) << c.Query;
        EXPECT_EQ(answer->Note, c.Note) << c.Query;
        // A note comes back by its Id as an answer does.
        const std::optional<TQueryAnswer> back = answers.FromId(answer->Id);
        ASSERT_TRUE(back) << answer->Id;
        EXPECT_EQ(back->Title, answer->Title);
    }
}

} // namespace
} // namespace zorvik::query
