// DisplayCheck: the platform Qt is going to load, read as Qt reads it, and
// for X11 one connection opened and closed again to see that the server
// answers.
#include "DisplayCheck.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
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

bool XServerAnswers() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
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
        if (!XServerAnswers()) return CannotOpen();
        return std::nullopt;
    }
    // Qt goes down the list to the first platform that loads; only a list
    // of X11 alone is sure to end in the X11 plugin's abort.
    for (const std::string& platform : platforms)
        if (platform != "xcb") return std::nullopt;
    if (!XServerAnswers()) return CannotOpen();
    return std::nullopt;
}

} // namespace zorvik
