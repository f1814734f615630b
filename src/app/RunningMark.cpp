// The running mark: a bound name in the abstract socket namespace, and the
// probe that tries to bind it.
#include "app/RunningMark.h"

#include "app/OneZorvik.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zorvik {

namespace {

#ifdef __linux__
// "zorvik-running/<uid>/<hash>": the hash of the application id and of what
// names the session bus, so that each session and each build has its own.
std::string MarkName() {
    std::string session = kApplicationId;
    for (const char* variable : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"}) {
        session += '\n';
        if (const char* value = std::getenv(variable)) session += value;
    }
    std::uint64_t hash = 14695981039346656037ULL; // FNV-1a
    for (const unsigned char c : session) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    char name[64];
    std::snprintf(name, sizeof name, "zorvik-running/%u/%016llx", static_cast<unsigned>(getuid()),
                  static_cast<unsigned long long>(hash));
    return name;
}

// A socket bound to the mark's name, or -1 when the name is taken. Closed
// on exec: a program Zorvik starts (the calculator) must not keep the mark.
int BindMark() {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const std::string name = MarkName();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name: a leading NUL, then the name, with no NUL after it.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}
#else
int BindMark() {
    return -1;
}
#endif

} // namespace

bool TRunningMark::Hold() {
    if (socket_ < 0) socket_ = BindMark();
    return socket_ >= 0;
}

void TRunningMark::Drop() {
    if (socket_ < 0) return;
    close(socket_);
    socket_ = -1;
}

bool TRunningMark::IsFree() {
    TRunningMark probe;
    return probe.Hold();
}

} // namespace zorvik
