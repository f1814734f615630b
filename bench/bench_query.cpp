// What the desktop's search costs us at each keystroke: TQueryAnswers::Answer
// on every prefix of a typed query, on texts that are no query, on Korean
// names and on an Id brought back. Beside them, the C library reading the
// value and writing a result (strtold, snprintf), the least any answer does.
#include "AllocationCount.h"
#include "numbers/NumberForms.h"
#include "query/Query.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

zorvik::query::TQueryAnswers& Answers() {
    static zorvik::query::TQueryAnswers answers;
    zorvik::DecimalMark = '.';
    return answers;
}

const std::string kTyped = "2.5 inch milimeter";
// The same typed with the names people use: symbols and a compound.
const std::string kTypedSymbols = "100 km/h to mph";
// Units the catalogue lacks: a compound, prefixes, a temperature.
const std::string kTypedCompound = "1 W/(m²·K) Btu/(h·ft²·°F)";
const std::string kTypedPrefixes = "100 kPa to MPa";
const std::string kTypedTemperature = "70 °F °C";

// Answer on the first N characters of a typed query: one keystroke.
void Keystroke(benchmark::State& state, const std::string& typed) {
    auto& answers = Answers();
    const std::string text = typed.substr(0, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(answers.Answer(text));
    state.SetLabel("'" + text + "'");
}
void BM_Keystroke(benchmark::State& state) {
    Keystroke(state, kTyped);
}
BENCHMARK(BM_Keystroke)->DenseRange(1, static_cast<int>(kTyped.size()));
void BM_KeystrokeSymbols(benchmark::State& state) {
    Keystroke(state, kTypedSymbols);
}
BENCHMARK(BM_KeystrokeSymbols)->DenseRange(1, static_cast<int>(kTypedSymbols.size()));
void BM_KeystrokeCompound(benchmark::State& state) {
    Keystroke(state, kTypedCompound);
}
BENCHMARK(BM_KeystrokeCompound)->DenseRange(1, static_cast<int>(kTypedCompound.size()), 3);
void BM_KeystrokePrefixes(benchmark::State& state) {
    Keystroke(state, kTypedPrefixes);
}
BENCHMARK(BM_KeystrokePrefixes)->DenseRange(1, static_cast<int>(kTypedPrefixes.size()));
void BM_KeystrokeTemperature(benchmark::State& state) {
    Keystroke(state, kTypedTemperature);
}
BENCHMARK(BM_KeystrokeTemperature)->DenseRange(1, static_cast<int>(kTypedTemperature.size()));

// A unit name looked up as every keystroke looks up its words: the names
// the window lists, other names, and words that are no unit. The counter
// "allocations" is per lookup: none.
void BM_FindName(benchmark::State& state) {
    const zorvik::query::TUnitNames& names = Answers().Names();
    static const std::vector<std::string> typed = {
        "milimeter",           "Inch", "mm",      "feet", "km/h", "sq ft", "N·m", "lbf·ft", "g/cm3",
        "kilometres per hour", "m/s²", "weather", "2.5",  "hp"};
    const std::string& name = typed[static_cast<std::size_t>(state.range(0))];
    const long before = zorvik::bench::Allocations();
    for (auto _ : state)
        benchmark::DoNotOptimize(names.Find(name));
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(zorvik::bench::Allocations() - before),
                           benchmark::Counter::kAvgIterations);
    state.SetLabel("'" + name + "'");
}
BENCHMARK(BM_FindName)->DenseRange(0, 13);

// The whole typing, keystroke by keystroke: the time per keystroke.
void BM_TypingAQuery(benchmark::State& state) {
    auto& answers = Answers();
    for (auto _ : state)
        for (std::size_t n = 1; n <= kTyped.size(); ++n)
            benchmark::DoNotOptimize(answers.Answer(std::string_view(kTyped).substr(0, n)));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kTyped.size()));
}
BENCHMARK(BM_TypingAQuery);

const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = {
        "i",
        "in",
        "inc",
        "weather",
        "https://example.org/search?q=2.5+inch+milimeter",
        "2.5",
        "2.5 inch milimeterr",
        std::string(10240, 'x'),
        std::string(5120, 'x') + " " + std::string(5119, 'y'),
        std::string(10240, ' '),
        "foot to inch",
        "2 관 to 근",
        "1 \xE1\x84\x80\xE1\x85\xB3\xE1\x86\xAB kilogram", // 근 in conjoining jamo
        "1 light year in mile (U.S. statute)",
        "5 feet in meters",
        "100 sq ft m²",
        "1 N·m lbf·ft",
        "60 miles per hour to kilometres per hour",
        "1 hp W",
        "30 psig bara",
        "1 J/(kg·K) Btu/(lb·°F)",
        "1 kWh kW", // a note: they do not convert
        "1 acre ft2", // the window's digits named beside the published ones
    };
    return texts;
}

void BM_Text(benchmark::State& state) {
    auto& answers = Answers();
    const std::string& text = Texts()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state)
        benchmark::DoNotOptimize(answers.Answer(text));
    state.SetLabel(text.size() > 60 ? std::to_string(text.size()) + " bytes of junk or blanks"
                                    : "'" + text + "'");
}
BENCHMARK(BM_Text)->DenseRange(0, static_cast<int>(Texts().size()) - 1);

void BM_FromId(benchmark::State& state) {
    auto& answers = Answers();
    const std::string id = answers.Answer(kTyped)->Id;
    for (auto _ : state)
        benchmark::DoNotOptimize(answers.FromId(id));
}
BENCHMARK(BM_FromId);

void BM_strtold_snprintf(benchmark::State& state) {
    char buffer[64];
    for (auto _ : state) {
        const long double value = std::strtold("2.5", nullptr) * 25.4L;
        std::snprintf(buffer, sizeof buffer, "%.15Lg", value);
        benchmark::DoNotOptimize(std::string(buffer));
    }
}
BENCHMARK(BM_strtold_snprintf);

} // namespace

BENCHMARK_MAIN();
