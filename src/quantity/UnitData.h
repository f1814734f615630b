// UnitData: the unit table compiled from units.txt at build time.
#pragma once

#include "quantity/UnitTable.h"

namespace zorvik::quantity {

// Constant data: nothing is built at start.
const TUnitTable& UnitData();

} // namespace zorvik::quantity
