// zorvik-convert's batch mode inside one process: TBatch fed the lines
// bench/batch/bench_batch.py writes (random pairs of the same units, random
// values), its output taken by a sink that only counts it. The counter
// "allocations" is per line, after a first pass has given every buffer its
// size: the steady state allocates nothing. Beside it, the least the C
// library does for a line (strtold, a multiplication, snprintf).
#include "AllocationCount.h"
#include "cli/Batch.h"
#include "numbers/NumberForms.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using zorvik::cli::TBatch;

// Units of each class that bench_batch.py converts between.
const std::vector<std::vector<const char*>> kClasses = {
    {"meter", "centimeter", "milimeter", "inch", "foot", "yard", "angstrom", "light year",
     "micron", "mil", "mile (U.S. statute)"},
    {"meter ^ 2", "foot ^ 2", "acer"},
    {"kilogram", "gram", "carat", "grain", "tonne", "slug", "pennyweight"},
    {"liter", "cup", "stere", "meter ^ 3"},
    {"joule", "erg", "electron volt", "kilowatt * hour"},
    {"pascal", "bar", "torr (mm Hg, 0 C)", "psi (pound force / inch ^ 2)"},
    {"second", "hour (mean solar)", "minute (mean solar)", "day ( mean solar)"},
    {"meter / second", "kilometer / hour", "knot ( Int'l)"},
    {"newton", "dyne", "poundal"},
};

// Prefixed and compound units and temperatures, which only the published
// values read.
const std::vector<std::vector<const char*>> kCompounds = {
    {"kPa", "MPa", "psi", "bar", "inH2O", "psig", "bara"},
    {"L/min", "m³/h", "gpm", "cfm"},
    {"W/(m²·K)", "Btu/(h·ft²·°F)"},
    {"kW", "MW", "hp", "Btu/h"},
    {"°C", "°F", "K"},
};

struct TInput {
    std::string Text;
    std::vector<std::string> Values;
    std::size_t Lines = 0;
};

TInput MakeInput(const std::vector<std::vector<const char*>>& classes) {
        TInput in;
        std::mt19937 rng(12);
        std::uniform_real_distribution<double> value(0.001, 1000);
        char text[32];
        for (in.Lines = 0; in.Lines < 20000; ++in.Lines) {
            const auto& units = classes[rng() % classes.size()];
            std::snprintf(text, sizeof text, "%.6g", value(rng));
            in.Values.emplace_back(text);
            in.Text += text;
            in.Text += '\t';
            in.Text += units[rng() % units.size()];
            in.Text += '\t';
            in.Text += units[rng() % units.size()];
            in.Text += '\n';
        }
        return in;
}

const TInput& Input() {
    static const TInput input = MakeInput(kClasses);
    return input;
}

class TCountingSink : public TBatch::ISink {
public:
    void Take(std::string_view results, std::string_view messages) override {
        Bytes += results.size() + messages.size();
    }
    std::size_t Bytes = 0;
};

// The lines fed to `batch` again and again, after a first pass has given
// every buffer its size.
void FeedLines(benchmark::State& state, zorvik::cli::TLineBatch& batch, const TInput& input) {
    // Fed in the pieces RunBatch reads: the input is far below one.
    batch.Feed(input.Text);
    const long before = zorvik::bench::Allocations();
    for (auto _ : state)
        batch.Feed(input.Text);
    state.counters["allocations"] = benchmark::Counter(
        static_cast<double>(zorvik::bench::Allocations() - before) /
        static_cast<double>(input.Lines), benchmark::Counter::kAvgIterations);
    if (batch.Failed() != 0) state.SkipWithError("a line failed");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * input.Lines));
}

void BM_Batch(benchmark::State& state) {
    zorvik::DecimalMark = '.';
    zorvik::query::TCommandLineView view(false);
    view.ReadEitherMark(true); // as zorvik-convert runs without --decimal-mark
    const zorvik::query::TUnitNames names;
    TCountingSink sink;
    TBatch batch(view, names, "zorvik-convert", sink);
    FeedLines(state, batch, Input());
}
BENCHMARK(BM_Batch);

// The published values (zorvik-convert's default): the catalogue's names,
// and the prefixed and compound units.
void RunQuantityBatch(benchmark::State& state, const TInput& input) {
    zorvik::DecimalMark = '.';
    TCountingSink sink;
    zorvik::cli::TQuantityBatch batch({}, true, "zorvik-convert", sink);
    FeedLines(state, batch, input);
}

void BM_QuantityBatch(benchmark::State& state) {
    RunQuantityBatch(state, Input());
}
BENCHMARK(BM_QuantityBatch);

void BM_QuantityBatchCompounds(benchmark::State& state) {
    static const TInput input = MakeInput(kCompounds);
    RunQuantityBatch(state, input);
}
BENCHMARK(BM_QuantityBatchCompounds);

// strtold, one multiplication and snprintf("%.15Lg") on each line's value.
void BM_CLibraryLine(benchmark::State& state) {
    const TInput& input = Input();
    char text[64];
    for (auto _ : state)
        for (const std::string& value : input.Values) {
            const long double v = std::strtold(value.c_str(), nullptr) * 0.0254L;
            benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.15Lg", v));
        }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * input.Lines));
}
BENCHMARK(BM_CLibraryLine);

} // namespace

BENCHMARK_MAIN();
