// CatalogueReadings: what each catalogue unit's own name means to the quantity
// reader (its published value, dimension and scale). The stored catalogue's
// are computed at build time (tools/MakeCatalogueReadings.cpp), so that
// finding a typed name's catalogue units costs no reading at start; another
// catalogue (a test's) is read when first needed.
#pragma once

#include "quantity/UnitReader.h"
#include "quantity/UnitTable.h"

#include <cstdint>
#include <span>

namespace zorvik::query {

struct TCatalogueReading {
    Extended Value = 1;
    Extended Zero = 0;
    quantity::TDimension Dimension;
    quantity::EScale Scale = quantity::EScale::Plain;
    // The unit of the data file the name reads as, alone and maybe
    // prefixed; quantity::kNoUnit for a product.
    std::uint16_t Unit = quantity::kNoUnit;
    std::uint64_t Parts = 0; // quantity::TReading::Parts
};

// A stored catalogue unit's name and its reading, in catalogue order (the
// first row is unit 1).
struct TStoredReading {
    const char* Name;
    TCatalogueReading Reading;
};

// Constant data: nothing is built at start.
std::span<const TStoredReading> StoredCatalogueReadings();

} // namespace zorvik::query
