// Build-time tool: reads each unit name of the stored catalogue with the
// quantity reader over the compiled unit table, and writes the readings as a
// C++ source of constant rows, so that finding a typed name's catalogue units
// reads no catalogue name at start.
//
// Usage: MakeCatalogueReadings <output.cpp>
// A catalogue name that reads as no unit, or more than one way, stops the
// build with the name: every name the window lists must have its published
// value (add the name to src/quantity/units.txt).
#include "catalogue/ConvTbl3.h"
#include "quantity/Conversion.h"
#include "quantity/GeneratedSource.h"
#include "quantity/UnitData.h"
#include "quantity/UnitReader.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

using namespace zorvik;
using namespace zorvik::quantity;
using namespace zorvik::quantity::generated;

namespace {

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: MakeCatalogueReadings <output.cpp>\n";
        return 2;
    }
    static constexpr const char* kScales[] = {"Plain",           "Temperature",
                                              "TemperatureDifference", "TemperatureBoth",
                                              "Gauge",           "AbsolutePressure"};
    std::ostringstream out;
    try {
        ConvTbl3::ResetCatalogue();
        ConvTbl3::LoadUnitSources();
        out << "// Generated from the stored catalogue by MakeCatalogueReadings: do not edit.\n"
               "#include \"query/CatalogueReadings.h\"\n\nnamespace zorvik::query {\n\nnamespace {\n\n"
               "constexpr TStoredReading kRows[] = {\n";
        for (std::uint16_t k = 1; k <= ConvTbl3::UnitCount; ++k) {
            const std::string& name = ConvTbl3::UnitSources[k].Name;
            TReadings readings;
            TReadFault fault;
            if (!ReadUnit(UnitData(), name, readings, fault)) {
                std::cerr << "catalogue unit '" << name << "' reads as no unit: "
                          << ReadFaultMessage(name, fault) << "\n";
                return 1;
            }
            const TReading* primary = nullptr;
            for (std::size_t r = 0; r < readings.Count; ++r) {
                if (readings.Items[r].Secondary != 0) continue;
                if (primary) {
                    std::cerr << "catalogue unit '" << name << "' reads more than one way\n";
                    return 1;
                }
                primary = &readings.Items[r];
            }
            if (!primary) {
                std::cerr << "catalogue unit '" << name << "' reads only in a meaning taken when needed\n";
                return 1;
            }
            out << "    {" << Literal(name) << ", {" << ValueOf(primary->Value) << ", "
                << ValueOf(primary->Zero) << ", " << DimensionOf(primary->Dimension) << ", quantity::EScale::"
                << kScales[static_cast<int>(primary->Scale)] << ", " << primary->Unit << ", 0x"
                << std::hex << primary->Parts << std::dec << "u}},\n";
        }
        out << "};\n\n} // namespace\n\nstd::span<const TStoredReading> StoredCatalogueReadings() {\n"
               "    return kRows;\n}\n\n} // namespace zorvik::query\n";
    } catch (const std::exception& e) {
        std::cerr << "the stored catalogue does not load: " << e.what() << "\n";
        return 1;
    }
    std::ofstream file(argv[1]);
    file << out.str();
    if (!file.flush()) {
        std::cerr << argv[1] << ": cannot write\n";
        return 1;
    }
    return 0;
}
