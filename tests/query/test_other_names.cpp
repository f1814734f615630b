// The names people type for the catalogue's units: each one checked against
// the unit's published value (NIST SP 811, Appendix B; the SI Brochure; the
// Korean units by their legal definitions), never against the table that
// defines them, so a name that lands on the wrong unit shows.
#include "ErrorOf.h"
#include "FixtureCatalogue.h"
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

// The catalogue writes most factors to 7 digits; 1E-4 still tells apart
// every two units a name could be confused with (the thermochemical and the
// International Table Btu differ by 7E-4, torr and mmHg are one unit).
constexpr double kDigits = 1e-4;
// Korean units: the catalogue rounds them to 3-5 digits.
constexpr double kKorean = 1e-3;

struct TNamed {
    const char* Typed;
    double Si; // the unit in its class's first unit, which is SI coherent
    double Tolerance;
};

// Several spellings of one unit stand together, the first its symbol.
const TNamed kNamed[] = {
    // Length, m
    {"m", 1, kDigits},
    {"metres", 1, kDigits},
    {"Meter", 1, kDigits},
    {"cm", 0.01, kDigits},
    {"centimetre", 0.01, kDigits},
    {"mm", 0.001, kDigits},
    {"millimeter", 0.001, kDigits},
    {"millimetres", 0.001, kDigits},
    {"in", 0.0254, kDigits},
    {"inches", 0.0254, kDigits},
    {"ft", 0.3048, kDigits},
    {"feet", 0.3048, kDigits},
    {"FT", 0.3048, kDigits},
    {"yd", 0.9144, kDigits},
    {"yards", 0.9144, kDigits},
    {"Å", 1e-10, kDigits},
    {"angstroms", 1e-10, kDigits},
    {"ly", 9.46073e15, kDigits},
    {"light-year", 9.46073e15, kDigits},
    {"µin", 2.54e-8, kDigits},
    {"µm", 1e-6, kDigits},
    {"microns", 1e-6, kDigits},
    {"mils", 2.54e-5, kDigits},
    {"thou", 2.54e-5, kDigits},
    {"mi", 1609.344, kDigits},
    {"miles", 1609.344, kDigits},
    {"ja", 10.0 / 33, kKorean},
    {"gan", 60.0 / 33, kKorean},
    {"jeong", 3600.0 / 33, kKorean},
    {"ri", 129600.0 / 33, kKorean},
    // Area, m²
    {"m2", 1, kDigits},
    {"m^2", 1, kDigits},
    {"m²", 1, kDigits},
    {"sq m", 1, kDigits},
    {"square meters", 1, kDigits},
    {"meter squared", 1, kDigits},
    {"cm²", 1e-4, kDigits},
    {"mm2", 1e-6, kDigits},
    {"sq in", 6.4516e-4, kDigits},
    {"sq ft", 9.290304e-2, kDigits},
    {"square feet", 9.290304e-2, kDigits},
    {"ft^2", 9.290304e-2, kDigits},
    {"yd2", 0.83612736, kDigits},
    {"sq mi", 2.589988e6, kDigits},
    {"acre", 4046.856, kDigits},
    {"acres", 4046.856, kDigits},
    {"barns", 1e-28, kDigits},
    {"cmil", 5.067075e-10, kDigits},
    {"sections", 2.589998e6, kDigits},
    {"township", 9.323994e7, kDigits},
    {"pyeong", 400.0 / 121, kKorean},
    {"pyeongbangja", 100.0 / 1089, kKorean},
    {"danbo", 120000.0 / 121, kKorean},
    {"jeongbo", 1200000.0 / 121, kKorean},
    // Volume, m³
    {"m3", 1, kDigits},
    {"cubic meter", 1, kDigits},
    {"m³", 1, kDigits},
    {"cm3", 1e-6, kDigits},
    {"cc", 1e-6, kDigits},
    {"mL", 1e-6, kDigits},
    {"ml", 1e-6, kDigits},
    {"mm³", 1e-9, kDigits},
    {"L", 1e-3, kDigits},
    {"l", 1e-3, kDigits},
    {"litres", 1e-3, kDigits},
    {"cu in", 1.638706e-5, kDigits},
    {"in3", 1.638706e-5, kDigits},
    {"cu ft", 2.831685e-2, kDigits},
    {"cubic feet", 2.831685e-2, kDigits},
    {"ft³", 2.831685e-2, kDigits},
    {"cubic yards", 0.7645549, kDigits},
    {"acre-ft", 1233.489, kDigits},
    {"acre feet", 1233.489, kDigits},
    {"bbl", 0.1589873, kDigits},
    {"board feet", 2.359737e-3, kDigits},
    {"bu", 3.523907e-2, kDigits},
    {"cups", 2.365882e-4, kDigits},
    {"fl oz", 2.957353e-5, kDigits},
    {"fl. oz.", 2.957353e-5, kDigits},
    {"fluid ounces", 2.957353e-5, kDigits},
    {"gal", 3.785412e-3, kDigits},
    {"gallons", 3.785412e-3, kDigits},
    {"UK gill", 1.420653e-4, kDigits},
    {"US gill", 1.182941e-4, kDigits},
    {"tbsp", 1.478676e-5, kDigits},
    {"tablespoons", 1.478676e-5, kDigits},
    {"tsp", 4.928922e-6, kDigits},
    {"register tons", 2.831685, kDigits},
    {"hop", 1.8039e-4, kKorean},
    {"doe", 1.8039e-3, kKorean},
    {"mal", 1.8039e-2, kKorean},
    // Acceleration, m/s²
    {"m/s2", 1, kDigits},
    {"m/s²", 1, kDigits},
    {"m·s⁻²", 1, kDigits},
    {"m s^-2", 1, kDigits},
    {"ft/s^2", 0.3048, kDigits},
    {"in/s2", 0.0254, kDigits},
    // Bending moment, N·m
    {"N·m", 1, kDigits},
    {"Nm", 1, kDigits},
    {"N-m", 1, kDigits},
    {"newton metres", 1, kDigits},
    {"dyn cm", 1e-7, kDigits},
    {"kgf·m", 9.80665, kDigits},
    {"ozf in", 7.061552e-3, kDigits},
    {"in-lb", 0.1129848, kDigits},
    {"lbf·in", 0.1129848, kDigits},
    // Energy, J
    {"J", 1, kDigits},
    {"joules", 1, kDigits},
    {"Btu", 1054.350, kDigits},
    {"BTU", 1054.350, kDigits},
    {"cal", 4.184, kDigits},
    {"calories", 4.184, kDigits},
    {"kcal", 4184, kDigits},
    {"Cal", 4184, kDigits},
    {"kilocalories", 4184, kDigits},
    {"eV", 1.602177e-19, kDigits},
    {"electron volts", 1.602177e-19, kDigits},
    {"ergs", 1e-7, kDigits},
    {"ft·pdl", 4.214011e-2, kDigits},
    {"kWh", 3.6e6, kDigits},
    {"kW·h", 3.6e6, kDigits},
    {"kilowatt-hours", 3.6e6, kDigits},
    {"Wh", 3600, kDigits},
    {"watt hours", 3600, kDigits},
    {"W·s", 1, kDigits},
    // The catalogue holds 4.2E9 J for the TNT ton, where 4.184E9 is the
    // convention: the name still lands on the one TNT unit there is.
    {"ton of TNT", 4.184e9, 5e-3},
    // Bending moment per length, N·m/m
    {"N·m/m", 1, kDigits},
    {"lbf·ft/in", 53.37866, kDigits},
    {"lbf in/in", 4.448222, kDigits},
    // Force, N
    {"N", 1, kDigits},
    {"newtons", 1, kDigits},
    {"dyn", 1e-5, kDigits},
    {"dynes", 1e-5, kDigits},
    {"kgf", 9.80665, kDigits},
    {"kp", 9.80665, kDigits},
    {"kilogram-force", 9.80665, kDigits},
    {"kip", 4448.222, kDigits},
    {"kips", 4448.222, kDigits},
    {"pdl", 0.1382550, kDigits},
    // Force per length, N/m
    {"N/m", 1, kDigits},
    {"lbf/in", 175.1268, kDigits},
    {"lbf/ft", 14.59390, kDigits},
    // Light: illuminance in lx, and the catalogue's footlambert (cd/m²)
    {"lx", 1, kDigits},
    {"lm/m2", 1, kDigits},
    {"fc", 10.76391, kDigits},
    {"foot-candles", 10.76391, kDigits},
    {"fL", 3.426259, kDigits},
    // Mass, kg
    {"kg", 1, kDigits},
    {"kilos", 1, kDigits},
    {"g", 1e-3, kDigits},
    {"grams", 1e-3, kDigits},
    {"grammes", 1e-3, kDigits},
    {"dwt", 1.555174e-3, kDigits},
    {"lb", 0.45359237, kDigits},
    {"lbs", 0.45359237, kDigits},
    {"pounds", 0.45359237, kDigits},
    {"slugs", 14.59390, kDigits},
    {"ct", 2e-4, kDigits},
    {"carats", 2e-4, kDigits},
    {"gr", 6.479891e-5, kDigits},
    {"grains", 6.479891e-5, kDigits},
    {"t", 1000, kDigits},
    {"tonnes", 1000, kDigits},
    {"metric tons", 1000, kDigits},
    {"don", 3.75e-3, kKorean},
    {"geun", 0.6, kKorean},
    {"gwan", 3.75, kKorean},
    // Mass per area, kg/m²
    {"kg/m2", 1, kDigits},
    {"oz/yd²", 3.390575e-2, kDigits},
    {"lb/ft2", 4.882428, kDigits},
    // Mass per time, kg/s (the class's first unit stands for it)
    {"lb/s", 0.4535924, kDigits},
    {"lb/min", 7.559873e-3, kDigits},
    {"short tons per hour", 0.2519958, kDigits},
    // Mass per volume, kg/m³
    {"kg/m³", 1, kDigits},
    {"g/cm3", 1000, kDigits},
    {"g/cc", 1000, kDigits},
    {"g/mL", 1000, kDigits},
    {"oz/gal", 7.489152, kDigits},
    {"oz/in³", 1729.994, kDigits},
    {"lb/ft³", 16.01846, kDigits},
    {"lb/cu ft", 16.01846, kDigits},
    {"lb/in3", 27679.90, kDigits},
    {"lb/gal", 119.8264, kDigits},
    {"slug/ft3", 515.3788, kDigits},
    {"long tons/yd3", 1328.939, kDigits},
    // Power, W
    {"W", 1, kDigits},
    {"watts", 1, kDigits},
    {"Btu/s", 1054.350, kDigits},
    {"Btu/min", 17.57250, kDigits},
    {"Btu/h", 0.2928751, kDigits},
    {"BTU/hr", 0.2928751, kDigits},
    {"cal/s", 4.184, kDigits},
    {"cal/min", 6.973333e-2, kDigits},
    {"erg/s", 1e-7, kDigits},
    {"ft·lbf/h", 3.766161e-4, kDigits},
    {"ft-lbf/min", 2.259697e-2, kDigits},
    {"ft lbf/s", 1.355818, kDigits},
    {"PS", 735.4988, kDigits},
    {"metric horsepower", 735.4988, kDigits},
    {"kcal/min", 69.73333, kDigits},
    {"kcal/s", 4184, kDigits},
    // Pressure, Pa
    {"Pa", 1, kDigits},
    {"pascals", 1, kDigits},
    {"N/m²", 1, kDigits},
    {"atm", 101325, kDigits},
    {"atmospheres", 101325, kDigits},
    {"bar", 1e5, kDigits},
    {"cmHg", 1333.224, kDigits},
    {"cmH2O", 98.0638, kDigits},
    {"dbar", 1e4, kDigits},
    {"dyn/cm2", 0.1, kDigits},
    {"ftH2O", 2988.98, kDigits},
    {"feet of water", 2988.98, kDigits},
    {"gf/cm2", 98.0665, kDigits},
    {"kgf/cm²", 98066.5, kDigits},
    {"kgf/m2", 9.80665, kDigits},
    {"kgf/mm2", 9.80665e6, kDigits},
    {"ksi", 6.894757e6, kDigits},
    {"mbar", 100, kDigits},
    {"millibars", 100, kDigits},
    {"mmHg", 133.3224, kDigits},
    {"pdl/ft2", 1.488164, kDigits},
    {"psf", 47.88026, kDigits},
    {"lbf/ft²", 47.88026, kDigits},
    {"psi", 6894.757, kDigits},
    {"PSI", 6894.757, kDigits},
    {"lbf/in2", 6894.757, kDigits},
    {"torr", 133.3224, kDigits},
    {"Torr", 133.3224, kDigits},
    // Time, s
    {"s", 1, kDigits},
    {"sec", 1, kDigits},
    {"seconds", 1, kDigits},
    {"d", 86400, kDigits},
    {"days", 86400, kDigits},
    {"h", 3600, kDigits},
    {"hr", 3600, kDigits},
    {"hours", 3600, kDigits},
    {"min", 60, kDigits},
    {"minutes", 60, kDigits},
    {"months", 2628000, kDigits},
    {"yr", 3.1536e7, kDigits},
    {"years", 3.1536e7, kDigits},
    // Velocity, m/s
    {"m/s", 1, kDigits},
    {"metres per second", 1, kDigits},
    {"ft/h", 8.466667e-5, kDigits},
    {"fpm", 5.08e-3, kDigits},
    {"ft/min", 5.08e-3, kDigits},
    {"fps", 0.3048, kDigits},
    {"ft/s", 0.3048, kDigits},
    {"feet per second", 0.3048, kDigits},
    {"in/s", 0.0254, kDigits},
    {"km/h", 0.2777778, kDigits},
    {"kph", 0.2777778, kDigits},
    {"km·h⁻¹", 0.2777778, kDigits},
    {"kilometres per hour", 0.2777778, kDigits},
    {"kn", 0.5144444, kDigits},
    {"knots", 0.5144444, kDigits},
    {"mph", 0.44704, kDigits},
    {"mi/h", 0.44704, kDigits},
    {"miles per hour", 0.44704, kDigits},
    {"mi/min", 26.8224, kDigits},
    {"mi/s", 1609.344, kDigits},
    // Volume per time, m³/s
    {"m3/s", 1, kDigits},
    {"cfm", 4.719474e-4, kDigits},
    {"ft³/min", 4.719474e-4, kDigits},
    {"cfs", 2.831685e-2, kDigits},
    {"cu in/min", 2.731177e-7, kDigits},
    {"yd3/min", 1.274258e-2, kDigits},
    {"gpd", 4.381264e-8, kDigits},
    {"gpm", 6.309020e-5, kDigits},
    {"gal/min", 6.309020e-5, kDigits},
    // Heat flux as the catalogue writes it: its first unit is W/m²
    {"Btu/(ft2 s)", 11348.93, kDigits},
    {"Btu/(ft²·h)", 3.152481, kDigits},
    {"cal/(cm2 min)", 697.3333, kDigits},
};

// The catalogue's factor, through its exponent form (17 digits): Extended is
// no long double where the software type stands for it.
double FactorOf(const TUnitRef& unit) {
    DecimalMark = '.';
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
