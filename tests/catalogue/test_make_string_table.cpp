// The build-time tool that compiles catalogue.txt: a data file with a fault
// must stop the build rather than reach the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Runs the real tool as a separate process on small catalogue texts and looks only at whether it
// exits with 0. Unit writes one tab-separated unit line, the table joins such lines to a count
// line, and Compiles saves the text and starts the tool on it.
bool Compiles(const std::string& catalogue) {
    const std::string in = ::testing::TempDir() + "make_string_table_in.txt";
    const std::string out = ::testing::TempDir() + "make_string_table_out.cpp";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // tool starts. Binary mode keeps "\r\n" as given.
    std::ofstream(in, std::ios::binary) << catalogue;
    const std::string command =
        std::string(ZORVIK_MAKE_STRING_TABLE) + " '" + in + "' '" + out + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

// The factor comes with its own quotes, so that a case can leave them out.
std::string Unit(int k, const std::string& name, const std::string& factor = "\" 1\"") {
    return std::to_string(k) + "\t\"" + name + "\"\t\"" + name + "\"\t\"aaa\"\t" + factor + "\n";
}

// Each faulty case breaks one rule.
TEST(MakeStringTable, AcceptsWellFormedDataAndRejectsFaults) {
    const std::string count1 = "count\t\" 1\"\n";
    struct Case {
        const char* why;
        std::string catalogue;
        bool ok;
    } cases[] = {
        {"one unit", "# comment\n\n" + count1 + Unit(1, "a"), true},
        {"CRLF line ends", "count\t\" 1\"\r\n" + Unit(1, "a"), true},
        {"50-byte name fits its buffer", count1 + Unit(1, std::string(50, 'n')), true},
        {"51-byte name does not", count1 + Unit(1, std::string(51, 'n')), false},
        {"count disagrees with the units", "count\t\" 2\"\n" + Unit(1, "a"), false},
        {"no count line", Unit(1, "a"), false},
        {"count text past five bytes", "count\t\"  0001\"\n" + Unit(1, "a"), false},
        {"count text not a number", "count\t\" 1x\"\n" + Unit(1, "a"), false},
        {"units out of order", count1 + Unit(2, "a"), false},
        {"unquoted factor", count1 + Unit(1, "a", " 1"), false},
        {"four fields", count1 + "1\t\"a\"\t\"a\"\t\"aaa\"\n", false},
        {"malformed UTF-8", count1 + Unit(1, "\xEB\xA6"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Compiles(c.catalogue), c.ok) << c.why;
}

} // namespace
