// DisplayCheck: the platform Qt is going to load, read as Qt reads it, and
// for X11 whether a server listens on the display's socket.
#include "app/DisplayCheck.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstddef>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace zorvik {

namespace {

constexpr char kNeeds[] = "Zorvik is a desktop program and needs a graphical display";

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The platforms Qt will try, in order: -platform, else QT_QPA_PLATFORM (a
// list separated by ';'), else none named (Qt picks by the session).
std::vector<std::string> NamedPlatforms(int argc, char* argv[]) {
    std::string named;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            named = argv[i + 1];
    if (named.empty()) named = Environment("QT_QPA_PLATFORM");
    std::vector<std::string> platforms;
    std::istringstream list(named);
    for (std::string each; std::getline(list, each, ';');) {
        // A platform's options follow its name: "xcb:foo=bar".
        each = each.substr(0, each.find(':'));
        if (!each.empty()) platforms.push_back(each);
    }
    return platforms;
}

// Whether an X server listens where DISPLAY points: a socket connected and
// closed at once, no X handshake. So it costs a few microseconds, and it is
// never the server's client: a server that resets when its last client
// leaves (Xvfb without -noreset, xinit's) could otherwise reset under the
// probe and refuse Qt's connection a moment later. A display on another
// host (ssh's forwarding) is asked with a whole X connection, as Qt will.
bool XServerListens() {
    char* host = nullptr;
    int number = 0;
    if (!xcb_parse_display(nullptr, &host, &number, nullptr)) return false;
    const std::string hostName = host ? host : "";
    std::free(host);
    if (!hostName.empty() && hostName != "unix") {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const bool answers = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);
        return answers;
    }
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    // Linux servers listen on the abstract name first, as libxcb tries it.
    for (const bool abstract : {true, false}) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return true;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t at = abstract ? 1 : 0;
        if (path.size() + at >= sizeof address.sun_path) {
            ::close(fd);
            return true;
        }
        std::memcpy(address.sun_path + at, path.data(), path.size());
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + at + path.size());
        const bool listens =
            ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
        ::close(fd);
        if (listens) return true;
    }
    return false;
}

std::string CannotOpen() {
    const std::string display = Environment("DISPLAY");
    if (display.empty()) return std::string(kNeeds) + " (DISPLAY is not set).\n";
    return std::string(kNeeds) + " (the X display '" + display + "' cannot be opened).\n";
}

} // namespace

std::optional<std::string> WhyNoDisplay(int argc, char* argv[]) {
    const std::vector<std::string> platforms = NamedPlatforms(argc, argv);
    if (platforms.empty()) {
        if (!Environment("WAYLAND_DISPLAY").empty()) return std::nullopt;
        if (Environment("DISPLAY").empty())
            return std::string(kNeeds) + " (DISPLAY or WAYLAND_DISPLAY is not set).\n";
        if (!XServerListens()) return CannotOpen();
        return std::nullopt;
    }
    // Qt goes down the list to the first platform that loads; only a list
    // of X11 alone is sure to end in the X11 plugin's abort.
    for (const std::string& platform : platforms)
        if (platform != "xcb") return std::nullopt;
    if (!XServerListens()) return CannotOpen();
    return std::nullopt;
}

} // namespace zorvik
