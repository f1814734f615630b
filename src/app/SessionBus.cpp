// SessionBus: the session bus address libdbus would use, or none.
#include "app/SessionBus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace zorvik {

namespace {

// An address libdbus refuses at once ("unknown address type"): no fork, no
// socket, no wait.
constexpr char kNoBus[] = "disabled:";

bool shutOff = false;

bool HasValue(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// libdbus's own fallback before autolaunch: $XDG_RUNTIME_DIR/bus, a socket
// of this user's.
bool HasRuntimeBus() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    const std::string path = std::string(runtime) + "/bus";
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::getuid();
}

} // namespace

bool KeepToAKnownSessionBus() {
    if (HasValue("DBUS_SESSION_BUS_ADDRESS") || HasRuntimeBus()) return true;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", kNoBus, 1);
    shutOff = true;
    return false;
}

bool SessionBusWasShutOff() {
    return shutOff;
}

} // namespace zorvik
