// zorvik-convert's batch lines: the value and the units' text of a line.
#include "Batch.h"
#include "ErrorOf.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace zorvik::cli
