// Output: write(2) and close(2) with their failures raised.
#include "cli/Output.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <unistd.h>

namespace zorvik::cli {

void RaiseIoError(const char* what) {
    throw EIoError(std::string(what) + ": " + std::strerror(errno));
}

namespace {

// False with errno set when a write fails.
bool TryWriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Output another program left non-blocking: wait until it drains.
            pollfd ready{fd, POLLOUT, 0};
            if (poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
        }
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

void WriteAll(int fd, std::string_view text) {
    if (!TryWriteAll(fd, text)) RaiseIoError("write error");
}

void WriteMessage(int fd, std::string_view text) {
    static_cast<void>(TryWriteAll(fd, text));
}

void AnnounceTerminalInput(int in, int err, std::string_view text) {
    if (isatty(in) == 1 && isatty(err) == 1) WriteMessage(err, text);
}

void CloseOutput(int fd) {
    // EINTR from close leaves the descriptor closed on Linux: not a failure
    // of the data. EBADF: no output was open, and no write was made to it
    // (one would have failed already).
    if (close(fd) != 0 && errno != EINTR && errno != EBADF) RaiseIoError("write error");
}

} // namespace zorvik::cli
