// The real zorvik-convert started by the program tests: run to its end over
// a given input, fed by a producer of its own, or driven line by line as a
// coprocess.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zorvik::testing {

struct TRun {
    std::string Out, Err;
    int Code = -1;         // -1: killed, or ended by a signal
    long PeakKb = 0;       // the program's peak resident memory
    bool TimedOut = false; // killed at the deadline
};

// The program runs with --catalogue (the window's catalogue and digits)
// unless its arguments start with this, which is dropped: then it converts
// at the published values, as it does by default.
inline const std::string kPublished = "@published";

// Runs the program with `args` and `input` on its standard input, in the C
// locale unless `locale` names another; its standard output goes to `output`
// when one is named.
TRun RunProgram(const std::vector<std::string>& args, const std::string& input = "",
                const std::string& locale = "C", const char* output = nullptr);

// As RunProgram, its standard input a pipe that `produce` writes into from a
// process of its own (input too large to keep, or endless), killed when it
// has not ended by `deadline`.
TRun RunProgramFed(const std::vector<std::string>& args, const std::function<void(int)>& produce,
                   std::chrono::seconds deadline, const char* output = nullptr);

// The program with pipes for standard input and output, as a script drives
// a coprocess: a line in, wait for its answer, and so on.
class TCoprocess {
public:
    // With `terminal`, its standard input and output are a pseudo-terminal
    // in canonical mode without echo, as at an interactive shell; with
    // `errorsToTerminal` too its standard error, read with the output.
    // Otherwise its standard error goes nowhere.
    explicit TCoprocess(const std::vector<std::string>& args, bool terminal = false,
                        bool errorsToTerminal = false);
    ~TCoprocess();
    void Send(const std::string& text);
    // The next line of its output, without "\n"; none when it does not come
    // by `deadline` or the output ends.
    std::optional<std::string> ReadLine(std::chrono::seconds deadline);
    void CloseInput();
    // Its exit code once it has ended; none when it has not by `deadline`.
    std::optional<int> Wait(std::chrono::seconds deadline);

private:
    pid_t child_ = -1;
    int in_ = -1, out_ = -1;
    std::string buffered_;
};

// One run and what it must give: its arguments and standard input, its
// standard output and error, its exit code.
struct TCase {
    std::vector<std::string> args;
    std::string out, err;
    int code;
    std::string input = "";
};
// Runs each case, and checks everything it gives.
void ExpectRuns(const std::vector<TCase>& cases);

// Writes all of `text` to `fd`; false once the reader has gone.
bool WriteAllTo(int fd, const std::string& text);

} // namespace zorvik::testing
