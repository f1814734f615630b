// The number forms and the arithmetic with the software Extended, measured
// beside the x87 unit in the same run. This file alone is compiled with
// ZORVIK_SOFT_EXTENDED and links the number forms built the same way.
#include "NumberBenchmarks.h"

#if ZORVIK_EXTENDED_IS_X87
#error "bench_soft.cpp must be compiled with ZORVIK_SOFT_EXTENDED"
#endif

void RegisterSoftExtendedBenchmarks() {
    RegisterNumberBenchmarks("soft");
}
