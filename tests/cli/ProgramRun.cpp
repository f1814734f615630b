// Starting zorvik-convert from the tests: through the cross build's emulator
// when there is one, with its standard streams where each test needs them.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace zorvik::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Binary mode keeps each byte as the program wrote it. A file that does not exist reads as an
// empty string, which is what Out becomes when a test sends the output to a path of its own.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The process ID keeps test programs that run side by side apart. Runs within one process share
// the directory and remove it at their end, so they must follow one another.
std::filesystem::path WorkDir() {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("zorvik-convert-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Called in a forked child only, since a failure ends the process. _exit skips the exit handlers
// and the buffered output copied from the test program; code 126 shows that the set-up failed
// before the converter started.
void Redirect(const std::filesystem::path& path, int flags, int fd) {
    const int opened = open(path.c_str(), flags, 0600);
    if (opened < 0 || dup2(opened, fd) < 0) _exit(126);
    close(opened);
}

// In the child: the emulator's words (none in a native build), then the
// program and its arguments.
[[noreturn]] void Exec(const std::vector<std::string>& args, const std::string& locale) {
    // LC_ALL overrides every other locale variable, so the caller's environment cannot change the
    // result.
    setenv("LC_ALL", locale.c_str(), 1);
    signal(SIGPIPE, SIG_DFL); // as a shell starts it, whatever the test ignores
    std::vector<std::string> words;
    std::istringstream emulator(ZORVIK_EMULATOR);
    for (std::string word; emulator >> word;)
        words.push_back(word);
    words.push_back(ZORVIK_CONVERT);
    // These tests hold the converter to the window's digits unless they ask
    // for the published values.
    if (args.empty() || args[0] != kPublished) words.push_back("--catalogue");
    // kPublished is a mark for this function and not an argument of the program: when it comes
    // first, the condition adds 1 to begin() and the copy starts behind it.
    words.insert(words.end(), args.begin() + (!args.empty() && args[0] == kPublished), args.end());
    // These pointers lead into the strings of `words`, so the list must be complete before they
    // are taken: a later push_back could move the strings.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails; 127 is also what a shell reports for a command it cannot
    // find.
    _exit(127);
}

// Waits for `child` until `deadline`, killing it then; fills the run's code,
// peak memory and time-out.
void Reap(pid_t child, Clock::time_point deadline, TRun& run) {
    int status = 0;
    rusage usage{};
    for (;;) {
        // WNOHANG keeps the loop free to watch the deadline, and wait4 also delivers the child's
        // resource usage, which waitpid does not.
        const pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child) break;
        if (done < 0 && errno != EINTR) return;
        // After the kill the loop goes on until the child is collected, so no zombie stays and the
        // usage is still filled in. TimedOut keeps the signal from being sent twice.
        if (Clock::now() > deadline && !run.TimedOut) {
            run.TimedOut = true;
            kill(child, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.PeakKb = usage.ru_maxrss;
}

} // namespace

// A pipe may take only part of the text, so the loop continues from what was written. False means
// that the reader is gone or the write failed; where SIGPIPE has its default action, a vanished
// reader ends the process instead.
bool WriteAllTo(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

TRun RunProgram(const std::vector<std::string>& args, const std::string& input,
                const std::string& locale, const char* output) {
    const auto dir = WorkDir();
    // The temporary stream is flushed and closed at the end of this statement, so the input is
    // complete before the child opens it. With files for all streams, neither side can block on a
    // full pipe.
    std::ofstream(dir / "in", std::ios::binary) << input;
    const pid_t child = fork();
    if (child == 0) {
        Redirect(dir / "in", O_RDONLY, 0);
        Redirect(output ? std::filesystem::path(output) : dir / "out", O_WRONLY | O_CREAT | O_TRUNC,
                 1);
        Redirect(dir / "err", O_WRONLY | O_CREAT | O_TRUNC, 2);
        Exec(args, locale);
    }
    TRun run;
    // No deadline: a program that hangs here holds up the test.
    Reap(child, Clock::time_point::max(), run);
    run.Out = ReadAll(dir / "out");
    run.Err = ReadAll(dir / "err");
    std::filesystem::remove_all(dir);
    return run;
}

// Feeds the program through a pipe from a second child, so input can be endless or slow while this
// process watches the deadline. The time starts before either child is forked.
TRun RunProgramFed(const std::vector<std::string>& args, const std::function<void(int)>& produce,
                   std::chrono::seconds deadline, const char* output) {
    const auto dir = WorkDir();
    const auto until = Clock::now() + deadline;
    int pipe_[2];
    if (pipe(pipe_) != 0) return {};
    const pid_t producer = fork();
    if (producer == 0) {
        close(pipe_[0]);
        signal(SIGPIPE, SIG_DFL);
        produce(pipe_[1]);
        _exit(0);
    }
    const pid_t child = fork();
    if (child == 0) {
        // Without this the program would hold a write end of its own input open and would not see
        // its end.
        close(pipe_[1]);
        if (dup2(pipe_[0], 0) < 0) _exit(126);
        Redirect(output ? std::filesystem::path(output) : dir / "out", O_WRONLY | O_CREAT | O_TRUNC,
                 1);
        Redirect(dir / "err", O_WRONLY | O_CREAT | O_TRUNC, 2);
        Exec(args, "C");
    }
    // Both ends must go here too. An open write end would keep the program waiting for more input
    // after the producer has finished; an open read end would keep the producer from being stopped
    // by SIGPIPE once the program has ended.
    close(pipe_[0]);
    close(pipe_[1]);
    TRun run;
    Reap(child, until, run);
    kill(producer, SIGKILL); // an endless producer has no reader left
    waitpid(producer, nullptr, 0);
    run.Out = ReadAll(dir / "out");
    run.Err = ReadAll(dir / "err");
    std::filesystem::remove_all(dir);
    return run;
}

// Uses EXPECT, so a failing case does not hide the later ones. Each failure shows the arguments in
// brackets, which makes blanks and empty arguments visible.
void ExpectRuns(const std::vector<TCase>& cases) {
    for (const TCase& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args)
            shown += " [" + arg + "]";
        if (!c.input.empty()) shown += " < [" + c.input + "]";
        const TRun run = RunProgram(c.args, c.input);
        EXPECT_EQ(run.Out, c.out) << shown;
        EXPECT_EQ(run.Err, c.err) << shown;
        EXPECT_EQ(run.Code, c.code) << shown;
    }
}

TCoprocess::TCoprocess(const std::vector<std::string>& args, bool terminal, bool errorsToTerminal) {
    signal(SIGPIPE, SIG_IGN); // a program that ended early fails the test, not kills it
    int toChild[2] = {-1, -1}, fromChild[2] = {-1, -1};
    if (terminal) {
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
        termios mode{};
        tcgetattr(slave, &mode);
        // Line-wise input as at a real terminal, but no echo: otherwise the text sent would come
        // back through ReadLine as if the program had printed it.
        mode.c_lflag = (mode.c_lflag | ICANON) & ~static_cast<tcflag_t>(ECHO);
        tcsetattr(slave, TCSANOW, &mode);
        // A terminal carries both directions on one descriptor. The duplicates give each direction
        // its own, so the closing code below serves pipes and terminals alike.
        toChild[0] = slave, toChild[1] = master;
        fromChild[0] = dup(master), fromChild[1] = dup(slave);
    } else if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
        return;
    }
    child_ = fork();
    if (child_ == 0) {
        if (terminal) setsid(); // the terminal's session, so that it reads as a terminal's
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        if (terminal && errorsToTerminal)
            dup2(fromChild[1], 2);
        else
            Redirect("/dev/null", O_WRONLY, 2); // its messages are not what these tests read
        // The standard streams hold their own copies by now. Leaving toChild[1] open would keep
        // the program's input from ending when the test closes its side.
        for (const int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
            close(fd);
        Exec(args, "C");
    }
    close(toChild[0]);
    // While this process held the write end, ReadLine could not see the output end when the
    // program exits.
    close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
}

TCoprocess::~TCoprocess() {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    // The check on child_ matters: -1 would mean any child to waitpid and nearly every process to
    // kill. Wait with zero seconds collects a program that has already ended; any other is killed
    // and then collected.
    if (child_ > 0 && !Wait(std::chrono::seconds(0))) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
}

void TCoprocess::Send(const std::string& text) {
    WriteAllTo(in_, text);
}

// Gives the next line without its newline, or nothing at the deadline, at the end of the output or
// on a read error. buffered_ outlives the call: if one read brings "1\n2\n", this call returns "1"
// and the next finds "2" without polling.
std::optional<std::string> TCoprocess::ReadLine(std::chrono::seconds deadline) {
    const auto until = Clock::now() + deadline;
    for (;;) {
        if (const std::size_t end = buffered_.find('\n'); end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back(); // a terminal's newline
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        pollfd ready{out_, POLLIN, 0};
        // A time-out or an interrupted poll goes round again, where the time left is worked out
        // afresh and ends the loop if none remains.
        if (poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
        char chunk[4096];
        const ssize_t got = read(out_, chunk, sizeof chunk);
        if (got <= 0) return std::nullopt;
        buffered_.append(chunk, static_cast<std::size_t>(got));
    }
}

// With pipes this is the last write end, so the program reads the end of its input. On a terminal,
// out_ still holds the master open, so nothing hangs up. The -1 keeps the destructor from closing
// the number again.
void TCoprocess::CloseInput() {
    close(in_);
    in_ = -1;
}

std::optional<int> TCoprocess::Wait(std::chrono::seconds deadline) {
    const auto until = Clock::now() + deadline;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(child_, &status, WNOHANG);
        if (done == child_) {
            child_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        // Tested after waitpid, so even a deadline of zero looks once. An empty result means that
        // the program still runs, while -1 means that a signal ended it.
        if (Clock::now() >= until) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace zorvik::testing
