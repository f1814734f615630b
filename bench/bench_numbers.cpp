// How fast the number texts, the extended arithmetic and the catalogue load
// are, against glibc's strtold and snprintf on the same texts in the same
// run. On x86 the number forms run twice: with the x87 unit (the build's
// Extended) and with SoftExtended (bench_soft.cpp), the path other
// processors take.
#include "BenchTexts.h"
#include "NumberBenchmarks.h"
#include "catalogue/ConvTbl3.h"

#include <cstdio>
#include <cstdlib>

#ifdef ZORVIK_BENCH_SOFT_VARIANT
void RegisterSoftExtendedBenchmarks();
#endif

namespace {

// glibc's side reads the same texts with its own long double.
const std::vector<long double>& LongDoubleValues() {
    static const std::vector<long double> values = zorvik::bench::ReadValues<long double>(
        [](const std::string& t) { return std::strtold(t.c_str(), nullptr); });
    return values;
}

void BM_strtold(benchmark::State& state) {
    const auto& texts = zorvik::bench::Texts();
    for (auto _ : state)
        for (const auto& t : texts)
            benchmark::DoNotOptimize(std::strtold(t.c_str(), nullptr));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
}

// Into a buffer, as the append-style writers write; with `asString`, each
// text then copied into a string of its own, as the string forms return it.
void Snprintf(benchmark::State& state, const char* format, bool asString) {
    const auto& values = LongDoubleValues();
    char buffer[64];
    for (auto _ : state)
        for (long double v : values) {
            const int length = std::snprintf(buffer, sizeof buffer, format, v);
            if (asString)
                benchmark::DoNotOptimize(std::string(buffer, static_cast<std::size_t>(length)));
            else
                benchmark::DoNotOptimize(length);
            benchmark::ClobberMemory();
        }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}

void BM_snprintf_15Lg(benchmark::State& state) {
    Snprintf(state, "%.15Lg", false);
}

void BM_snprintf_16Le(benchmark::State& state) {
    Snprintf(state, "%.16Le", false);
}

void BM_snprintf_15Lg_string(benchmark::State& state) {
    Snprintf(state, "%.15Lg", true);
}

void BM_snprintf_16Le_string(benchmark::State& state) {
    Snprintf(state, "%.16Le", true);
}

void BM_CatalogueLoad(benchmark::State& state) {
    for (auto _ : state) {
        // The program loads once into zeroed tables; putting them back is not
        // part of the load.
        state.PauseTiming();
        zorvik::ConvTbl3::ResetCatalogue();
        state.ResumeTiming();
        zorvik::ConvTbl3::LoadUnitSources();
        zorvik::ConvTbl3::BuildUnitClasses();
        benchmark::DoNotOptimize(zorvik::ConvTbl3::UnitCount);
    }
}

} // namespace

int main(int argc, char** argv) {
    RegisterNumberBenchmarks(ZORVIK_EXTENDED_IS_X87 ? "x87" : "soft");
#ifdef ZORVIK_BENCH_SOFT_VARIANT
    RegisterSoftExtendedBenchmarks();
#endif
    benchmark::RegisterBenchmark("BM_strtold", BM_strtold);
    benchmark::RegisterBenchmark("BM_snprintf_15Lg", BM_snprintf_15Lg);
    benchmark::RegisterBenchmark("BM_snprintf_16Le", BM_snprintf_16Le);
    benchmark::RegisterBenchmark("BM_snprintf_15Lg_string", BM_snprintf_15Lg_string);
    benchmark::RegisterBenchmark("BM_snprintf_16Le_string", BM_snprintf_16Le_string);
    benchmark::RegisterBenchmark("BM_CatalogueLoad", BM_CatalogueLoad)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
