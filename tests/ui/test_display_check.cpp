// Whether a window can show, decided before Qt loads its platform plugin
// (which aborts when its display cannot be opened): the platforms Qt will
// try, read from -platform and QT_QPA_PLATFORM, and for X11 alone whether a
// server listens on DISPLAY. No X server runs here: DISPLAY names one that
// does not exist.
#include "app/DisplayCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets (or, with nullptr, removes) a variable for the scope; restores it.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A display no server listens on (nor will: the number is far past any an
// X server picks by itself).
constexpr char kDead[] = ":4711";

TEST(DisplayCheck, OnlyAPlatformThatCannotShowGetsTheMessage) {
    const struct {
        const char* name;
        const char* platformVariable; // QT_QPA_PLATFORM
        const char* display;
        const char* wayland;
        std::vector<std::string> arguments; // after the program's name
        const char* says;                   // part of the message; nullptr: none
    } cases[] = {
        {"xcb named, no display", "xcb", nullptr, nullptr, {}, "DISPLAY is not set"},
        {"xcb named, a display nobody serves", "xcb", kDead, nullptr, {}, "cannot be opened"},
        {"xcb with its options", "xcb:nodpi", kDead, nullptr, {}, "cannot be opened"},
        {"nothing named, a dead display", nullptr, kDead, nullptr, {}, "cannot be opened"},
        {"nothing named, no display at all", nullptr, nullptr, nullptr, {}, "not set"},
        {"a malformed display", "xcb", "no display here", nullptr, {}, "cannot be opened"},
        {"-platform xcb over the variable", "offscreen", kDead, nullptr,
         {"-platform", "xcb"}, "cannot be opened"},
        // Qt goes down a list to the first platform that loads.
        {"wayland before xcb", "wayland;xcb", kDead, nullptr, {}, nullptr},
        {"offscreen", "offscreen", nullptr, nullptr, {}, nullptr},
        {"-platform offscreen over the variable", "xcb", kDead, nullptr,
         {"-platform", "offscreen"}, nullptr},
        {"nothing named, a Wayland display", nullptr, nullptr, "wayland-0", {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedVariable platform("QT_QPA_PLATFORM", c.platformVariable);
        const ScopedVariable display("DISPLAY", c.display);
        const ScopedVariable wayland("WAYLAND_DISPLAY", c.wayland);
        std::vector<std::string> words{"zorvik"};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        const std::optional<std::string> why =
            zorvik::WhyNoDisplay(static_cast<int>(words.size()), argv.data());
        if (!c.says) {
            EXPECT_FALSE(why) << *why;
            continue;
        }
        ASSERT_TRUE(why);
        EXPECT_NE(why->find("needs a graphical display"), std::string::npos) << *why;
        EXPECT_NE(why->find(c.says), std::string::npos) << *why;
        EXPECT_EQ(why->back(), '\n');
    }
}

} // namespace
