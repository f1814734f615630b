// Output: standard output and error written with the system's calls, so that
// the first write that fails stops the program with its reason.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace zorvik::cli {

// A read or write that failed: "write error: No space left on device".
class EIoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "<what>: <the text of errno>"
[[noreturn]] void RaiseIoError(const char* what);

// All of `text` to `fd`, through partial writes and interruptions. Raises
// EIoError "write error: ..." when a write fails.
void WriteAll(int fd, std::string_view text);
// As WriteAll, for messages: a failure there has nowhere to be reported.
void WriteMessage(int fd, std::string_view text);
// `text` to `err` when `in` and `err` are both a terminal: where a person
// types the input and reads the messages. Not when either is a pipe or a
// file, so that scripts and logs see nothing new.
void AnnounceTerminalInput(int in, int err, std::string_view text);
// Closes `fd` after the last write: a file system may report a failed write
// only here. Raises EIoError "write error: ...".
void CloseOutput(int fd);

} // namespace zorvik::cli
