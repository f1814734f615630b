// Every unit at its published value: the unit table built from the data file
// checked against the values as NIST SP 811, the SI Brochure and CODATA
// print them, typed here from those sources rather than taken from the file.
// And every name the window lists reads, at the dimension of its class.
#include "ExactDecimal.h"
#include "catalogue/ConvTbl3.h"
#include "numbers/NumberForms.h"
#include "quantity/UnitData.h"
#include "quantity/UnitReader.h"
#include "query/QuantityText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

using namespace zorvik;
using namespace zorvik::quantity;

namespace {

TReading ReadOne(std::string_view text) {
    TReadings readings;
    TReadFault fault;
    EXPECT_TRUE(ReadUnit(UnitData(), text, readings, fault)) << text << ": " << ReadFaultMessage(text, fault);
    std::size_t primary = 0;
    for (std::size_t k = 0; k < readings.Count; ++k)
        if (readings.Items[k].Secondary == 0) primary = k;
    return readings.Count ? readings.Items[primary] : TReading{};
}

// Within a few units in the last place: each definition is a short chain of
// rounded steps.
bool Near(Extended value, Extended reference) {
    const Extended diff = value > reference ? value - reference : reference - value;
    return !(diff > CheckedDivide(reference, Extended(std::uint64_t{1} << 50)));
}

} // namespace

// Its length is its table: one row a unit, with the source it is typed from.
TEST(PublishedValues, EveryUnitInSIUnits) {
    struct TRow {
        const char* Text;
        const char* Value; // in SI units
        const char* Source;
    };
    static const TRow kRows[] = {
        {"in", "0.0254", "SP 811 B.8, exact"},
        {"ft", "0.3048", "SP 811 B.8, exact"},
        {"mi", "1609.344", "SP 811 B.8, exact"},
        {"nmi", "1852", "SP 811 B.8, exact"},
        {"ftUS", "0.3048006096012192024", "SP 811 B.8: 1200/3937 m"},
        {"ly", "9460730472580800", "IAU, exact"},
        {"acre", "4046.8564224", "43560 international ft², exact"},
        {"ha", "10000", "SI table 8"},
        {"cmil", "5.067074790974977E-10", "SP 811 B.8: π/4 mil²"},
        {"L", "0.001", "SI table 8"},
        {"gal", "0.003785411784", "SP 811 B.8, exact"},
        {"imperial gallon", "0.00454609", "SP 811 B.8, exact"},
        {"fl oz", "0.0000295735295625", "SP 811 B.8, exact"},
        {"bbl", "0.158987294928", "SP 811 B.8, exact"},
        {"lb", "0.45359237", "SP 811 B.8, exact"},
        {"oz", "0.028349523125", "SP 811 B.8, exact"},
        {"grain", "0.00006479891", "SP 811 B.8, exact"},
        {"short ton", "907.18474", "SP 811 B.8, exact"},
        {"long ton", "1016.0469088", "SP 811 B.8, exact"},
        {"slug", "14.593902937206364", "SP 811 B.8: lbf s²/ft"},
        {"lbf", "4.4482216152605", "SP 811 B.8, exact"},
        {"kgf", "9.80665", "SP 811 B.8, exact"},
        {"kip", "4448.2216152605", "SP 811 B.8, exact"},
        {"psi", "6894.757293168361", "SP 811 B.8: lbf/in²"},
        {"ksi", "6894757.293168361", "SP 811 B.8: kip/in²"},
        {"atm", "101325", "SP 811 B.8, exact"},
        {"torr", "133.32236842105263", "SP 811 B.8: 101325/760 Pa"},
        {"mmHg", "133.322387415", "SP 811 B.8, conventional"},
        {"inHg", "3386.388640341", "SP 811 B.8, conventional"},
        {"inH2O", "249.08891", "SP 811 B.8, conventional"},
        {"bar", "100000", "SI table 8"},
        {"Btu", "1055.05585262", "SP 811 B.8, International Table"},
        {"Btu_th", "1054.3502644888889", "SP 811 B.8: 4.184 J/(g·K) × lb × 5/9 K"},
        {"cal", "4.184", "SP 811 B.8, thermochemical"},
        {"cal_IT", "4.1868", "SP 811 B.8"},
        {"eV", "1.602176634E-19", "SI table 8, exact since 2019"},
        {"kWh", "3600000", "SP 811 B.8"},
        {"therm", "105480400", "SP 811 B.8, US"},
        {"hp", "745.6998715822702", "SP 811 B.8: 550 ft·lbf/s"},
        {"PS", "735.49875", "SP 811 B.8: 75 kgf·m/s"},
        {"TR", "3516.8528420666667", "SP 811 B.8: 12000 Btu/h"},
        {"knot", "0.5144444444444444", "SP 811 B.8: 1852 m/h"},
        {"mph", "0.44704", "SP 811 B.8, exact"},
        {"cP", "0.001", "SP 811 B.8"},
        {"cSt", "0.000001", "SP 811 B.8"},
        {"fc", "10.763910416709722", "SP 811 B.8: lm/ft²"},
        {"Da", "1.66053906660E-27", "CODATA 2018"},
        {"°", "0.017453292519943295", "SI table 8: π/180 rad"},
        {"자", "0.30303030303030303", "Korean Measures Act: 10/33 m"},
        {"평", "3.3057851239669421", "Korean Measures Act: 400/121 m²"},
        {"되", "0.0018039068369646882", "Korean Measures Act: 2401/1331 L"},
        {"근", "0.6", "Korean Measures Act"},
    };
    for (const TRow& row : kRows) {
        const TReading r = ReadOne(row.Text);
        EXPECT_TRUE(Near(r.Value, zorvik::testing::exact::Nearest(row.Value)))
            << row.Text << " is " << FormatExponent(r.Value, '.') << ", published " << row.Value
            << " (" << row.Source << ")";
    }
}

// The names the window lists are names here too, each at its class's
// dimension, and near the catalogue's own factor: its texts carry five to
// seven digits, so a name read as some other unit shows.
TEST(PublishedValues, EveryCatalogueNameReads) {
    ConvTbl3::LoadUnitSources();
    ConvTbl3::BuildUnitClasses();
    // Catalogue factors that are not the unit's published value beyond
    // their digits, with what the catalogue has.
    static const std::string_view kOther[] = {
        "ton (nuclear equivalent of TNT)", // 4.2E9 J; published 4.184E9 J
        "kilogram / (pascal * second * meter ^ 2)", // listed as a mass flow; it is none
        "watt / (meter ^ 2 * second)", // listed as W/m², which the class's other units are
        "watt / (cm ^ 2 * second)",    // listed as W/cm², likewise
    };
    const auto other = [](std::string_view name) {
        return std::find(std::begin(kOther), std::end(kOther), name) != std::end(kOther);
    };
    for (int c = 0; c < 1000; ++c) {
        const ConvTbl3::TUnitClass& unitClass = ConvTbl3::UnitClasses[c];
        if (unitClass.Count == 0) continue;
        int first = unitClass.First;
        while (other(ConvTbl3::UnitSources[first].Name))
            ++first;
        const TReading base = ReadOne(ConvTbl3::UnitSources[first].Name);
        const Extended baseFactor = ConvTbl3::UnitSources[first].Factor;
        for (int k = 0; k < unitClass.Count; ++k) {
            const ConvTbl3::TPhysicalUnitSource& unit = ConvTbl3::UnitSources[unitClass.First + k];
            const std::string_view name = unit.Name;
            if (other(name)) continue;
            const TReading r = ReadOne(name);
            EXPECT_TRUE(r.Dimension == base.Dimension) << name << " against " << ConvTbl3::UnitSources[first].Name;
            const Extended ratio =
                CheckedMultiply(CheckedDivide(CheckedDivide(r.Value, base.Value),
                                              CheckedDivide(unit.Factor, baseFactor)),
                                1000);
            EXPECT_TRUE(ratio > 999 && ratio < 1001)
                << name << ": " << FormatGeneral(CheckedDivide(r.Value, base.Value), '.')
                << " against the catalogue's " << FormatGeneral(CheckedDivide(unit.Factor, baseFactor), '.');
        }
    }
}
