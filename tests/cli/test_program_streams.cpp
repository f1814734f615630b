// The real zorvik-convert in pipelines: answers while its input stays open,
// output that cannot be written, and input built to cost time or memory.
//
// Where a fault would make the program hang or never end, the tests wait
// with deadlines far beyond what a correct program needs even on a loaded
// machine under an emulator: they catch the hang, never a slow run.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zorvik {
namespace {

using namespace std::chrono_literals;
using testing::RunProgramFed;
using testing::TCoprocess;
using testing::TRun;
using testing::WriteAllTo;

constexpr auto kDeadline = 60s;
// What costly input may add to the peak memory of a run over one ordinary
// line: far below what the faults these tests catch took (302 MB, 1.4 GB),
// far above the program's own few megabytes. Measured beside that run, so
// that an emulator's or a sanitizer's own memory does not count.
constexpr long kMemoryGrowthKb = 32 * 1024;

std::string Repeated(const std::string& text, std::size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

// A script that sends a line and waits for its answer before the next: each
// answer must come while the input stays open.
TEST(ProgramStreams, ACoprocessGetsEachAnswerWhileItsInputStaysOpen) {
    const struct {
        std::vector<std::string> args;
        std::vector<std::pair<std::string, std::string>> exchanges; // line sent, answer
    } cases[] = {
        {{}, {{"1 foot inch\n", "12"}, {"2\tfoot\tinch\n", "24"}, {"\n", ""}}},
        {{"-e", "-"}, {{"1 foot inch\n", "1.2E1"}, {"1 light year meter\n", "9.46055E15"}}},
        // A failed line answers too: with its empty line.
        {{}, {{"1 inchs meter\n", ""}, {"3 foot inch\n", "36"}}},
        // A line that comes in pieces is answered once it is whole.
        {{}, {{"1 fo", ""}, {"ot inch\r\n", "12"}}},
    };
    for (const auto& c : cases) {
        TCoprocess program(c.args);
        for (const auto& [line, answer] : c.exchanges) {
            program.Send(line);
            if (line.back() != '\n') continue; // not whole yet: no answer expected
            EXPECT_EQ(program.ReadLine(kDeadline), answer) << line;
        }
        program.CloseInput();
        EXPECT_EQ(program.ReadLine(kDeadline), std::nullopt) << "output after the answers";
        EXPECT_NE(program.Wait(kDeadline), std::nullopt);
    }
}

// At a terminal: a line is answered when it is entered, and one end of file
// (Ctrl+D at the start of a line) ends the run; Ctrl+D after some text hands
// that text over, and the next one ends the input.
TEST(ProgramStreams, AtATerminalOneEndOfFileEndsTheRun) {
    const std::string endOfFile = "\x04";
    const struct {
        std::vector<std::string> typed; // each sent before the answers are read
        std::vector<std::string> answers;
    } cases[] = {
        {{"1 foot inch\n"}, {"12"}},
        {{"1 foot inch\n", "2 foot inch\n"}, {"12", "24"}},
        {{"3 foot inch" + endOfFile, endOfFile}, {"36"}},
    };
    for (const auto& c : cases) {
        TCoprocess program({}, true);
        for (const std::string& text : c.typed)
            program.Send(text);
        for (const std::string& answer : c.answers)
            EXPECT_EQ(program.ReadLine(kDeadline), answer) << c.typed.front();
        if (c.typed.back().back() == '\n') program.Send(endOfFile);
        EXPECT_EQ(program.Wait(kDeadline), 0) << c.typed.front();
    }
}

// At a terminal where it also writes its messages, the batch says once what
// it waits for and how to end, before the first answer, in either mode; the
// tests in pipes above and in test_program.cpp see no such word.
TEST(ProgramStreams, AtATerminalTheBatchSaysWhatItWaitsFor) {
    const std::string told =
        "zorvik-convert: reading VALUE FROM TO lines from the terminal; end with Ctrl+D";
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{},
                                               {testing::kPublished},
                                               {testing::kPublished, "-"},
                                               {testing::kPublished, "-d", "2"}}) {
        const std::string shown = args.empty() ? "" : args.back();
        TCoprocess program(args, true, true);
        EXPECT_EQ(program.ReadLine(kDeadline), told) << shown;
        program.Send("1 foot inch\n");
        EXPECT_EQ(program.ReadLine(kDeadline), "12") << shown;
        program.Send("2 foot inch\n");
        EXPECT_EQ(program.ReadLine(kDeadline), "24") << shown; // and not told again
        program.Send("\x04");
        EXPECT_EQ(program.Wait(kDeadline), 0) << shown;
        EXPECT_EQ(program.ReadLine(kDeadline), std::nullopt) << shown; // nothing more said
    }
    // The operands' conversions read nothing from the terminal: no word.
    TCoprocess once({testing::kPublished, "1", "foot", "inch"}, true, true);
    EXPECT_EQ(once.ReadLine(kDeadline), "12");
}

// Every way output is written stops at a failed write, says why, exits 1.
TEST(ProgramStreams, OutputThatCannotBeWrittenFails) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::string full = "zorvik-convert: write error: No space left on device\n";
    const struct {
        std::vector<std::string> args;
        std::string input; // empty: endless "1 foot inch" lines
    } cases[] = {
        {{"1", "inch", "meter"}, "x"},
        {{"--factor", "foot", "inch"}, "x"},
        {{"--help"}, "x"},
        {{"--version"}, "x"},
        {{"--list"}, "x"},
        {{"--list=Length"}, "x"},
        {{}, "1 inch meter\n"},
        // Endless input: it must stop at the first failed write, not read on.
        {{}, ""},
        {{"-"}, ""},
    };
    for (const auto& c : cases) {
        const std::string input = c.input;
        const TRun run = RunProgramFed(
            c.args,
            [input](int fd) {
                if (!input.empty()) {
                    WriteAllTo(fd, input);
                    return;
                }
                const std::string lines = Repeated("1 foot inch\n", 341);
                while (WriteAllTo(fd, lines)) {
                }
            },
            kDeadline, "/dev/full");
        const std::string shown = c.args.empty() ? "(batch)" : c.args[0];
        EXPECT_FALSE(run.TimedOut) << shown;
        EXPECT_EQ(run.Err, full) << shown;
        EXPECT_EQ(run.Code, 1) << shown;
    }
}

// Input built to cost: it must end with bounded memory, each line still
// answered by one line.
TEST(ProgramStreams, LongNamesAndLinesCostLittle) {
    const long ordinaryKb = RunProgramFed(
                                {}, [](int fd) { WriteAllTo(fd, "1 foot inch\n"); }, kDeadline)
                                .PeakKb;
    const std::string note = "(--list CLASS shows a class's units)";
    const struct {
        const char* what;
        std::function<void(int)> produce;
        std::string out, errStart;
    } cases[] = {
        {"a 1 MB unknown name",
         [](int fd) { WriteAllTo(fd, "1 " + std::string(1000000, 'a') + " foot\n"); }, "\n",
         "zorvik-convert: line 1: unknown unit '" + std::string(40, 'a') + "…' " + note},
        {"a 200 KB line of blank-separated words",
         [](int fd) { WriteAllTo(fd, "1" + Repeated(" a", 100000) + "\n"); }, "\n",
         "zorvik-convert: line 1: no two unit names in '" + Repeated("a ", 20) + "…' " + note},
        {"3,000 names, each with 100 KB of blanks inside",
         [](int fd) {
             for (std::size_t i = 0; i < 3000; ++i)
                 if (!WriteAllTo(fd, "1\tlight" + std::string(100000 + i, ' ') + "year\tmeter\n"))
                     return;
         },
         Repeated("9.46055E15\n", 3000), ""},
        {"3,000 distinct unknown names of 100 KB",
         [](int fd) {
             for (std::size_t i = 0; i < 3000; ++i)
                 if (!WriteAllTo(fd, "1\t" + std::to_string(i) + std::string(100000, 'x') +
                                         "\tmeter\n"))
                     return;
         },
         Repeated("\n", 3000), "zorvik-convert: line 1: unknown unit '0xxxxxxxxx"},
        {"a 2 MB line, past the longest line converted",
         [](int fd) {
             WriteAllTo(fd, "1 " + std::string(2 << 20, ' ') + "foot inch\n2 foot inch\n");
         },
         "\n24\n",
         "zorvik-convert: line 1: a line holds VALUE FROM TO, not 1048577 bytes or more\n"},
    };
    for (const auto& c : cases) {
        const TRun run = RunProgramFed({}, c.produce, kDeadline);
        EXPECT_FALSE(run.TimedOut) << c.what;
        EXPECT_TRUE(run.Out == c.out) << c.what << ": " << run.Out.size() << " bytes out";
        EXPECT_EQ(run.Err.substr(0, c.errStart.size()), c.errStart) << c.what;
        EXPECT_LT(run.PeakKb, ordinaryKb + kMemoryGrowthKb) << c.what;
    }
}

} // namespace
} // namespace zorvik
