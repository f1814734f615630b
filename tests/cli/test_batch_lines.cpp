// zorvik-convert's batch lines: the value and the units' text of a line, and
// a batch's answers to lines whose units it has seen before.
#include "ErrorOf.h"
#include "cli/Batch.h"
#include "numbers/NumberForms.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace zorvik::cli {
namespace {

std::string UsageErrorOf(const std::function<void()>& op) {
    return testing::ErrorOf<EUsageError>(op);
}

TEST(SplitLine, TabsOrTheFirstBlank) {
    const struct {
        const char *line, *value, *units;
        bool tabbed;
    } cases[] = {
        {"2.5\tinch\tmilimeter", "2.5", "inch\tmilimeter", true},
        {" 2.5 \t light year \tmeter", " 2.5 ", " light year \tmeter", true},
        {"2.5 light year meter", "2.5", "light year meter", false},
        {"  -1E3   inch meter  ", "-1E3", "  inch meter", false},
    };
    for (const auto& c : cases) {
        const TLine line = SplitLine(c.line);
        EXPECT_EQ(line.Value, c.value) << c.line;
        EXPECT_EQ(line.Units, c.units) << c.line;
        EXPECT_EQ(line.Tabbed, c.tabbed) << c.line;
    }
    for (const char* bad : {"2.5\tinch", "2.5\tinch\tmeter\tfoot", "2.5", "\t\t\t"})
        EXPECT_NE(UsageErrorOf([&] { SplitLine(bad); }), "") << bad;
}

// The answers a batch gives each of `lines`, with the line number taken out
// of its message: "result" or "!message".
class TAnswers : public TBatch::ISink {
public:
    void Take(std::string_view results, std::string_view messages) override {
        results_ += results;
        messages_ += messages;
    }
    // One answer per line fed, in order.
    std::vector<std::string> Each(long lines) const {
        std::vector<std::string> answers;
        std::istringstream results(results_), messages(messages_);
        std::string result, message;
        std::getline(messages, message);
        for (long line = 1; line <= lines; ++line) {
            std::getline(results, result);
            const std::string prefix = "zorvik-convert: line " + std::to_string(line) + ": ";
            if (message.rfind(prefix, 0) == 0) {
                answers.push_back("!" + message.substr(prefix.size()));
                std::getline(messages, message);
            } else {
                answers.push_back(result);
            }
        }
        return answers;
    }

private:
    std::string results_, messages_;
};

// Each line alone in a batch of its own, where nothing has been seen before.
std::vector<std::string> AnswersAlone(TCommandLineView& view, const TUnitNames& names,
                                      const std::vector<std::string>& lines) {
    std::vector<std::string> answers;
    for (const std::string& line : lines) {
        TAnswers sink;
        TBatch batch(view, names, "zorvik-convert", sink);
        batch.Feed(line + "\n");
        batch.Finish();
        answers.push_back(sink.Each(1).front());
    }
    return answers;
}

std::vector<std::string> AnswersTogether(TCommandLineView& view, const TUnitNames& names,
                                         const std::vector<std::string>& lines) {
    TAnswers sink;
    TBatch batch(view, names, "zorvik-convert", sink);
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    batch.Feed(text);
    batch.Finish();
    return sink.Each(static_cast<long>(lines.size()));
}

// A batch answers a line whose units it has seen before (the pair kept for
// the text after the value) exactly as it answered the first such line:
// lines that share that text but split otherwise, values that fail, the
// other decimal mark, ends of line that are trimmed.
TEST(Batch, LinesSeenBeforeAnswerAsAlone) {
    DecimalMark = '.';
    TCommandLineView view(false);
    view.ReadEitherMark(true);
    const TUnitNames names;
    const std::vector<std::string> lines = {
        "2.5\tinch\tmilimeter",
        "7\tinch\tmilimeter",
        "2.5 inch milimeter",
        "2.5 inch to milimeter",
        "2.5 inch in milimeter",
        "2.5 \tinch\tmilimeter",
        "2.5 x\tinch\tmilimeter",
        "2.5 inch\tmilimeter",
        "2.5\tinch milimeter",
        "\tinch\tmilimeter",
        " 2.5 inch milimeter",
        "  2.5 inch milimeter",
        "2,5\tinch\tmilimeter",
        "1,000\tinch\tmilimeter",
        "abc\tinch\tmilimeter",
        "1e4950\tlight year\tangstrom",
        "2.5\tinch\tmilimeter\t",
        "2.5\tinch\tmilimeter \r",
        "2.5\tinch\tkilogram",
        "3\tlight year\tmeter",
        "3 light year meter",
        "3\tLIGHT YEAR\tMeter",
        "1 kilogram 근",
        "9\tfoot\tinch\tyard",
        "1 to to",
        "5 m km",
        "5 m",
        "5\tm\tkm",
    };
    const std::vector<std::string> alone = AnswersAlone(view, names, lines);
    // Three rounds in one batch: the first meets each text as new (or as a
    // text an earlier line left), the others as seen.
    std::vector<std::string> rounds;
    for (int round = 0; round < 3; ++round)
        rounds.insert(rounds.end(), lines.begin(), lines.end());
    const std::vector<std::string> together = AnswersTogether(view, names, rounds);
    for (std::size_t i = 0; i < rounds.size(); ++i)
        EXPECT_EQ(together[i], alone[i % lines.size()]) << rounds[i];
    // The table is no repetition of one answer.
    EXPECT_EQ(alone[0], "63.5");
    EXPECT_EQ(alone[14], "!'abc' is not a valid floating point value");
}

// More texts than the batch keeps, each written in its own mix of cases:
// whatever a text displaced, each line still converts its own pair.
TEST(Batch, ManyTextsKeepTheirOwnPairs) {
    DecimalMark = '.';
    TCommandLineView view(false);
    const TUnitNames names;
    const struct {
        const char *from, *to, *result;
    } pairs[] = {{"milimeter", "centimeter", "0.1"},
                 {"centimeter", "milimeter", "10"},
                 {"kilogram", "gram", "1000"}};
    std::mt19937 random(7);
    std::vector<std::string> lines, expected;
    const auto mixed = [&](std::string name) {
        for (char& c : name)
            if (random() % 2) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return name;
    };
    for (int i = 0; i < 6000; ++i) {
        const auto& pair = pairs[random() % std::size(pairs)];
        lines.push_back("1\t" + mixed(pair.from) + "\t" + mixed(pair.to));
        expected.push_back(pair.result);
    }
    // Each text again, in another order.
    for (int i = 0; i < 6000; ++i) {
        const std::size_t again = random() % 6000;
        lines.push_back(lines[again]);
        expected.push_back(expected[again]);
    }
    EXPECT_EQ(AnswersTogether(view, names, lines), expected);
}

} // namespace
} // namespace zorvik::cli
