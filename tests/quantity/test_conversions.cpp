// Conversions at the published values: the digits of the general form, the
// dimension algebra, temperatures and their intervals, gauge pressures, and
// what is refused, each with its message.
#include "numbers/NumberForms.h"
#include "quantity/Conversion.h"
#include "query/QuantityText.h"

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::quantity;

namespace {

std::string Converted(const char* value, const char* from, const char* to) {
    const TUnitConversion c = ResolveConversion(from, to);
    return FormatGeneral(ConvertValue(c, ParseFloat(value, '.')), '.');
}

} // namespace

TEST(Conversions, DigitsAtPublishedValues) {
    struct TRow {
        const char *Value, *From, *To, *Want;
    };
    static const TRow kRows[] = {
        // Values the window's catalogue rounds to its few digits.
        {"1", "acre", "ft2", "43560"},
        {"1", "lb", "kg", "0.45359237"},
        {"1", "kg", "lb", "2.20462262184878"},
        {"3.6", "km/h", "m/s", "1"},
        {"1", "eV", "J", "1.602176634E-19"},
        {"100", "km/h", "mph", "62.1371192237334"},
        {"1", "Btu", "J", "1055.05585262"},
        // Prefixes, by symbol (case decides) and by name.
        {"100", "kPa", "psi", "14.5037737730209"},
        {"1", "MPa", "kPa", "1000"},
        {"1", "ms", "s", "0.001"},
        {"1", "Mm", "km", "1000"},
        {"1", "mg", "kg", "1E-6"},
        {"2", "kilometres", "m", "2000"},
        {"1", "kpa", "Pa", "1000"},    // a symbol in another case, where only one is meant
        {"1", "µF", "nF", "1000"},
        {"1", "quettameter", "Rm", "1000"},
        // Compounds, powers and parentheses.
        {"1", "L/min", "m³/h", "0.06"},
        {"1", "W/(m²·K)", "Btu/(h·ft²·°F)", "0.176110183682306"},
        {"1", "J/(kg·K)", "Btu/(lb·°F)", "0.000238845896627496"},
        {"1", "lbf·ft/s", "W", "1.3558179483314"},
        {"1", "in⁴", "mm^4", "416231.4256"},
        {"1", "kWh/kg", "J/g", "3600"},
        {"1", "pounds per square inch", "kPa", "6.89475729316836"},
        {"1", "N m", "ft lbf", "0.737562149277265"},
        {"1", "J/kg*K", "J/(kg K)", "1"}, // the denominator runs to the next '/'
        // Temperatures absolute, and intervals.
        {"70", "°F", "°C", "21.1111111111111"},
        {"-40", "F", "C", "-40"},
        {"0", "°C", "K", "273.15"},
        {"-459.67", "°F", "K", "0"},
        {"10", "Δ°C", "Δ°F", "18"},
        {"10", "delta_degC", "K", "10"},
        {"1", "F", "µF", "1000000"}, // a farad beside a farad
        {"1", "tons", "kW", "3.51685284206667"}, // beside a power, the ton of refrigeration
        {"1", "tons", "kg", "907.18474"},
        // Trade spellings.
        {"1", "kNm", "kip-ft", "0.737562149277265"},
        {"1", "MMBtu", "GJ", "1.05505585262"},
        {"12", "MBH", "kW", "3.51685284206667"},
        {"1", "ppm", "%", "0.0001"},
        // Gauge and absolute pressure.
        {"30", "psig", "bara", "3.08167718795051"},
        {"30", "psig", "bar g", "2.06842718795051"},
        {"30", "psig", "psi", "30"},
        {"0", "kPa(a)", "kPag", "-101.325"},
    };
    for (const TRow& row : kRows)
        EXPECT_EQ(Converted(row.Value, row.From, row.To), row.Want)
            << row.Value << " " << row.From << " -> " << row.To;
}

TEST(Conversions, RefusalsSayWhy) {
    struct TRow {
        const char *Value, *From, *To, *Message;
    };
    static const TRow kRows[] = {
        {"1", "kWh", "kW", "'kWh' is an energy and 'kW' a power: they do not convert"},
        {"1", "°C", "Δ°F",
         "'°C' is an absolute temperature and 'Δ°F' a temperature difference: they do not convert"},
        {"-500", "°F", "K", "-500 °F is below absolute zero (-459.67 °F)"},
        {"-1", "K", "°C", "-1 K is below absolute zero (0 K)"},
        {"1", "MM", "m", "'MM' could be mm or Mm: write the symbol in its own case"},
        {"1", "furlongz", "m", "unknown unit 'furlongz'"},
        {"1", "kg/m^4", "N", "'kg/m^4' is of dimension m\u207B\u2074\u00B7kg and 'N' a force: they do not convert"},
        {"1", "m//s", "m/s", "'/' cannot stand there in 'm//s'"},
    };
    for (const TRow& row : kRows) {
        try {
            Converted(row.Value, row.From, row.To);
            ADD_FAILURE() << row.From << " -> " << row.To << " converted";
        } catch (const EUsageError& e) {
            EXPECT_EQ(std::string(e.what()), row.Message);
        }
    }
}

// A "FROM TO" text split every way: the one split that converts wins.
TEST(Conversions, PairTextsSplitWhereTheyConvert) {
    struct TRow {
        const char *Text, *Want;
    };
    static const TRow kRows[] = {
        {"N m ft lbf", "0.737562149277265"},
        {"inch in mm", "25.4"},
        {"inch to mm", "25.4"},
        {"pounds per square inch kPa", "6.89475729316836"},
        {"light year km", "9460730472580.8"},
    };
    for (const TRow& row : kRows) {
        TUnitConversion c;
        std::string why;
        ASSERT_TRUE(query::ReadQuantityPair(row.Text, query::ESeparators::ToOrIn, c, why))
            << row.Text << ": " << why;
        EXPECT_EQ(FormatGeneral(c.Factor, '.'), row.Want) << row.Text;
    }
    TUnitConversion c;
    std::string why;
    EXPECT_FALSE(query::ReadQuantityPair("kWh kW", query::ESeparators::ToOrIn, c, why));
    EXPECT_EQ(why, "'kWh' is an energy and 'kW' a power: they do not convert");
}

// The spellings with several meanings are named in the answer.
TEST(Conversions, ChosenMeaningsAreNamed) {
    EXPECT_EQ(ResolveConversion("gal", "L").Note, "gal is the US liquid gallon (231 in\u00B3)");
    EXPECT_EQ(ResolveConversion("psig", "psia").Note,
              "gauge pressure counts from the standard atmosphere (101.325 kPa)");
    EXPECT_EQ(ResolveConversion("psig", "psi").Note, ""); // no atmosphere added
    EXPECT_EQ(ResolveConversion("Btu/h", "W").Note,
              "Btu is the International Table Btu (1055.05585262 J)");
    EXPECT_EQ(ResolveConversion("Btu_th", "J").Note, "");
    // A meaning taken because the other unit needed it is named too.
    EXPECT_EQ(ResolveConversion("tons", "kW").Note, "TR is the ton of refrigeration (12000 Btu/h)");
    EXPECT_EQ(ResolveConversion("F", "C").Note,
              "\u00B0F is the degree Fahrenheit; \u00B0C is the degree Celsius");
}
