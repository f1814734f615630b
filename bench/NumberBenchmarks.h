// The number-form and arithmetic benchmarks, written once against Extended
// and compiled once per kind of it: bench_numbers.cpp includes this with the
// build's Extended (the x87 unit on x86), bench_soft.cpp with SoftExtended.
// Everything here has internal linkage, so the two copies never meet.
#pragma once

#include "BenchTexts.h"
#include "numbers/NumberForms.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using zorvik::Extended;

const std::vector<Extended>& Values() {
    static const std::vector<Extended> values = zorvik::bench::ReadValues<Extended>(
        [](const std::string& t) { return zorvik::ParseFloat(t, '.'); });
    return values;
}

void BM_ParseFloat(benchmark::State& state) {
    const auto& texts = zorvik::bench::Texts();
    for (auto _ : state)
        for (const auto& t : texts)
            benchmark::DoNotOptimize(zorvik::ParseFloat(t, '.'));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
}

// The append-style writers into one buffer, as a caller that keeps its
// text buffer uses them (snprintf's side writes into a buffer too).
template <char* (*Write)(char*, Extended, char)> void FormatInto(benchmark::State& state) {
    const auto& values = Values();
    char text[zorvik::kNumberTextCapacity];
    for (auto _ : state)
        for (Extended v : values) {
            benchmark::DoNotOptimize(Write(text, v, '.'));
            benchmark::ClobberMemory();
        }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}

// The std::string forms the window's code calls: the same texts, each in a
// string of its own (snprintf's side copies its buffer into one too).
template <std::string (*Format)(Extended, char)> void FormatString(benchmark::State& state) {
    const auto& values = Values();
    for (auto _ : state)
        for (Extended v : values)
            benchmark::DoNotOptimize(Format(v, '.'));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}

// One rounded operation on each neighbouring pair of values.
template <class Op> void PairwiseArithmetic(benchmark::State& state, Op op) {
    const auto& values = Values();
    for (auto _ : state)
        for (std::size_t i = 0; i + 1 < values.size(); ++i)
            benchmark::DoNotOptimize(op(values[i], values[i + 1]));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * (values.size() - 1)));
}

void BM_Multiply(benchmark::State& state) {
    PairwiseArithmetic(state, [](Extended a, Extended b) { return a * b; });
}

void BM_Divide(benchmark::State& state) {
    PairwiseArithmetic(state, [](Extended a, Extended b) { return a / b; });
}

// Registers the benchmarks above, their names ending in /<kind>.
void RegisterNumberBenchmarks(const std::string& kind) {
    const struct {
        const char* name;
        void (*run)(benchmark::State&);
    } benchmarks[] = {
        {"BM_ParseFloat", BM_ParseFloat},
        {"BM_FormatGeneral", FormatInto<zorvik::FormatGeneralTo>},
        {"BM_FormatExponent", FormatInto<zorvik::FormatExponentTo>},
        {"BM_FormatGeneralString", FormatString<zorvik::FormatGeneral>},
        {"BM_FormatExponentString", FormatString<zorvik::FormatExponent>},
        {"BM_Multiply", BM_Multiply},
        {"BM_Divide", BM_Divide},
    };
    for (const auto& b : benchmarks)
        benchmark::RegisterBenchmark((std::string(b.name) + "/" + kind).c_str(), b.run);
}

} // namespace
