// How fast the number texts and the catalogue load are, against glibc's
// strtold and snprintf on the same texts and values in the same run.
#include "ConvTbl3.h"
#include "NumberForms.h"
#include "StringTable.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace zorvik;

namespace {

// The catalogue's 183 factor texts and a handful of typical inputs.
const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        for (std::uint16_t k = 1; k <= 183; ++k)
            t.push_back(LoadCatalogueString(static_cast<std::uint16_t>(4 * k), 51));
        for (const char* s : {"1.0", "2.5", "100", "0.001", "12345.678", "1E10", "-3.75", "42"})
            t.emplace_back(s);
        return t;
    }();
    return texts;
}

const std::vector<Extended>& Values() {
    static const std::vector<Extended> values = [] {
        std::vector<Extended> v;
        for (const auto& t : Texts())
            v.push_back(ParseFloat(t, '.'));
        // Quotients like the factors the window shows.
        for (std::size_t i = 0; i + 1 < v.size() && i < 64; ++i)
            v.push_back(v[i] / v[i + 1]);
        return v;
    }();
    return values;
}

void BM_ParseFloat(benchmark::State& state) {
    const auto& texts = Texts();
    for (auto _ : state)
        for (const auto& t : texts)
            benchmark::DoNotOptimize(ParseFloat(t, '.'));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
}

void BM_strtold(benchmark::State& state) {
    const auto& texts = Texts();
    for (auto _ : state)
        for (const auto& t : texts)
            benchmark::DoNotOptimize(std::strtold(t.c_str(), nullptr));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
}

void BM_FormatGeneral(benchmark::State& state) {
    const auto& values = Values();
    for (auto _ : state)
        for (Extended v : values)
            benchmark::DoNotOptimize(FormatGeneral(v, '.'));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}

void BM_snprintf_15Lg(benchmark::State& state) {
    const auto& values = Values();
    char buffer[64];
    for (auto _ : state)
        for (Extended v : values) {
            std::snprintf(buffer, sizeof buffer, "%.15Lg", v);
            benchmark::DoNotOptimize(std::string(buffer));
        }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}

void BM_FormatExponent(benchmark::State& state) {
    const auto& values = Values();
    for (auto _ : state)
        for (Extended v : values)
            benchmark::DoNotOptimize(FormatExponent(v, '.'));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}

void BM_snprintf_16Le(benchmark::State& state) {
    const auto& values = Values();
    char buffer[64];
    for (auto _ : state)
        for (Extended v : values) {
            std::snprintf(buffer, sizeof buffer, "%.16Le", v);
            benchmark::DoNotOptimize(std::string(buffer));
        }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}

void BM_CatalogueLoad(benchmark::State& state) {
    for (auto _ : state) {
        // The program loads once into zeroed tables; putting them back is not
        // part of the load.
        state.PauseTiming();
        ConvTbl3::ResetCatalogue();
        state.ResumeTiming();
        ConvTbl3::LoadUnitSources();
        ConvTbl3::BuildUnitClasses();
        benchmark::DoNotOptimize(ConvTbl3::UnitCount);
    }
}

} // namespace

BENCHMARK(BM_ParseFloat);
BENCHMARK(BM_strtold);
BENCHMARK(BM_FormatGeneral);
BENCHMARK(BM_snprintf_15Lg);
BENCHMARK(BM_FormatExponent);
BENCHMARK(BM_snprintf_16Le);
BENCHMARK(BM_CatalogueLoad)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
