// AllocationCount: how many times a benchmark program has called operator
// new, for benchmarks that show what a step allocates (AllocationCount.cpp
// replaces the global operator new in the program that links it).
#pragma once

namespace zorvik::bench {

long Allocations();

} // namespace zorvik::bench
