// What the desktop's search costs us at each keystroke: TQueryAnswers::Answer
// on every prefix of a typed query, on texts that are no query, on Korean
// names and on an Id brought back. Beside them, the C library reading the
// value and writing a result (strtold, snprintf), the least any answer does.
#include "NumberForms.h"
#include "Query.h"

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

// Answer on the first N characters of "2.5 inch milimeter": one keystroke.
void BM_Keystroke(benchmark::State& state) {
    auto& answers = Answers();
    const std::string text = kTyped.substr(0, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(answers.Answer(text));
    state.SetLabel("'" + text + "'");
}
BENCHMARK(BM_Keystroke)->DenseRange(1, static_cast<int>(kTyped.size()));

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
