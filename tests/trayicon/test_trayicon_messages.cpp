// The tray icon component against a fake notification area
// (TrayIconFixture.h): the mouse, the keys, the menu, the window's messages
// and the application's minimize and restore.
#include "TrayIconFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tray_test;

// Each test drives the component through the fake area, by mouse messages, raw window messages or
// the minimize and restore callbacks, then compares what was logged with an exact, ordered list.
// Events() leaves out the "cursor" entries that pointer reads make, while area().log keeps them.
// The table tests call Fresh() and Create() for each row, so that what one row leaves behind, such
// as a pending click, does not carry into the next.
TEST_F(Fixture, MouseSequences) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> lParams;
        Log events;
        bool pendingAfter;
    };
    // The number after a button's name is its bit: 8 left, 16 right, 32 middle. A left press arms
    // the click and the next left release raises and disarms it. WM_LBUTTONDBLCLK does not arm it,
    // so the release after a double click logs "up left 8" alone.
    const Case cases[] = {
        {"the click comes before the mouse-up",
         {WM_LBUTTONDOWN, WM_LBUTTONUP},
         {"down left 8", "click", "up left 8"},
         false},
        {"second release of a double click brings no click",
         {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP},
         {"down left 8", "click", "up left 8", "dblclick", "up left 8"},
         false},
        {"release without press", {WM_LBUTTONUP}, {"up left 8"}, false},
        {"press without release leaves the click pending", {WM_LBUTTONDOWN}, {"down left 8"}, true},
        {"a pending click goes to the next release, whenever",
         {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_LBUTTONUP},
         {"down left 8", "move 0 100,200", "down right 16", "up right 16", "click", "up left 8"},
         false},
        {"right double click", {WM_RBUTTONDBLCLK}, {"dblclick"}, false},
        {"middle double click", {WM_MBUTTONDBLCLK}, {"dblclick"}, false},
        {"middle press and release",
         {WM_MBUTTONDOWN, WM_MBUTTONUP},
         {"down middle 32", "up middle 32"},
         false},
        {"outside 512..521 does nothing", {511, 522, 0, 0xFFFFFFFF}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Create();
        for (auto lp : c.lParams)
            area().Mouse(lp);
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(tray->ClickPending(), c.pendingAfter);
    }
}

// The raw log is compared because Events() would hide a stray "cursor" entry. The event carries no
// position, so nothing has to ask for one.
TEST_F(Fixture, DoubleClicksReadNoPointer) {
    Create();
    for (auto lp : {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK})
        area().Mouse(lp);
    EXPECT_EQ(area().log, (Log{"dblclick", "dblclick", "dblclick"}));
}

TEST_F(Fixture, KeysJoinTheButtonAndMovesCarryNoButton) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> held;
        std::uint32_t lParam;
        const char* event;
    };
    // Held keys add their bits to the button's: shift 1, alt 2, control 4. Shift, control and
    // middle make 1 + 4 + 32 = 37, alt and right make 2 + 16 = 18, and a move with all three keys
    // has just 7.
    const Case cases[] = {
        {"shift + ctrl + middle", {VK_SHIFT, VK_CONTROL}, WM_MBUTTONDOWN, "down middle 37"},
        {"alt + right release", {VK_MENU}, WM_RBUTTONUP, "up right 18"},
        {"move with every key", {VK_SHIFT, VK_CONTROL, VK_MENU}, WM_MOUSEMOVE, "move 7 100,200"},
        {"move with no key", {}, WM_MOUSEMOVE, "move 0 100,200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // A key is held when its state is negative, that is when the top bit is set, so -128
        // counts and the 1 below does not.
        for (auto k : c.held)
            area().keys[k] = -128;
        area().keys[20] = 1; // caps lock toggled, not held: never a member
        Create();
        area().Mouse(c.lParam);
        EXPECT_EQ(Events(), Log{c.event});
    }
}

TEST_F(Fixture, ShiftStateValues) {
    FakeArea a;
    a.keys[VK_SHIFT] = -1;
    a.keys[VK_CONTROL] = 0x7FFF; // positive: not held
    // As a signed 16-bit value this is -32767: held, whatever the low bit says. Control wrongly
    // taken as held would add 4 to the expected 3.
    a.keys[VK_MENU] = static_cast<std::int16_t>(0x8001);
    EXPECT_EQ(CurrentKeyShift(a).Bits(), 1 + 2);
}

TEST_F(Fixture, PopupOnlyWhileHiddenAndMenuSet) {
    struct Case {
        const char* name;
        bool taskbarVisible;
        bool menuSet;
        Log events;
    };
    const Case cases[] = {
        {"hidden with a menu: menu after the mouse-down",
         false,
         true,
         {"down right 16", "cursor", "popup 100,200"}},
        {"taskbar window visible", true, true, {"down right 16"}},
        {"no menu", false, false, {"down right 16"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Create();
        // The menu writes to the area's own log, which lets the test check that the popup comes
        // after the mouse-down event.
        auto menu = std::make_shared<FakeMenu>(area().log);
        if (c.menuSet) tray->SetPopupMenu(menu);
        area().taskbarVisible = c.taskbarVisible;
        // With a menu shown the whole log is "cursor", "down right 16", "cursor", "popup 100,200":
        // the pointer is read once for the event and again to place the menu.
        area().Mouse(WM_RBUTTONDOWN);
        // The first pointer read belongs to the mouse-down.
        Log got(area().log.begin() + 1, area().log.end());
        EXPECT_EQ(got, c.events);
    }
}

TEST_F(Fixture, DestroyedMenuIsNeverShown) {
    Create();
    auto menu = std::make_shared<FakeMenu>(area().log);
    tray->SetPopupMenu(menu);
    EXPECT_EQ(tray->PopupMenu(), menu);
    // This drops the last owning reference. The tray keeps only a weak one, so whoever sets a menu
    // must also keep it alive.
    menu.reset();
    EXPECT_EQ(tray->PopupMenu(), nullptr);
    area().taskbarVisible = false;
    area().Mouse(WM_RBUTTONDOWN);
    EXPECT_EQ(Events(), Log{"down right 16"});
}

TEST_F(Fixture, MessageAnswers) {
    struct Case {
        std::uint32_t msg, wParam, lParam;
        std::int32_t result;
        Log log;
    };
    // Answering 1 to WM_QUERYENDSESSION lets the session end. WM_ENDSESSION removes the icon only
    // when WParam is nonzero; zero means the shutdown was called off and the icon must stay. The
    // WM_USER row shows that a mouse code counts only under TrayCallbackMessage.
    const Case cases[] = {
        {WM_QUERYENDSESSION, 0, 0, 1, {}},
        {WM_ENDSESSION, 1, 0, 0, {"delete"}},
        {WM_ENDSESSION, 0, 0, 0, {}},
        {TrayCallbackMessage, 99, WM_MBUTTONUP, 0, {"up middle 32"}}, // WParam not looked at
        {TrayCallbackMessage, 0, 600, 0, {}},
        {1, 0, 0, 0, {}}, // WM_CREATE and any other message
        {WM_USER, 0, WM_LBUTTONDOWN, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        Fresh();
        Create();
        EXPECT_EQ(area().Send(c.msg, c.wParam, c.lParam), c.result);
        EXPECT_EQ(Events(), c.log);
    }
}

// Destruction sends its delete without checking for an earlier one, and releases window 7 last,
// since the delete request still names that window.
TEST_F(Fixture, SessionEndRemovesAndDestructionRemovesAgain) {
    Create();
    area().Send(WM_ENDSESSION, 1, 0);
    tray.reset();
    EXPECT_EQ(area().log, (Log{"delete", "delete", "release 7"}));
}

// No state is checked: a second minimize hides and raises OnMinimize again. The area's callbacks
// and the tray's own methods give the same pair, command first, event second.
TEST_F(Fixture, MinimizeAndRestoreInAnyOrder) {
    Create();
    area().onMinimize(nullptr);
    area().onMinimize(nullptr);
    tray->RestoreFromTray();
    area().onRestore(nullptr);
    tray->MinimizeToTray();
    EXPECT_EQ(area().log, (Log{"hide", "OnMinimize", "hide", "OnMinimize", "restore", "OnRestore",
                               "restore", "OnRestore", "hide", "OnMinimize"}));
}

// Every entry point of the component in one run, each with what it must
// cause, in order: the area's requests, the window commands and the raised
// events. (The mouse entry points go through the window's handler, so a
// handler that lost a message or a step shows here.)
TEST_F(Fixture, EntryPointsCauseTheirEffectsInOrder) {
    Create();
    auto menu = std::make_shared<FakeMenu>(area().log);
    tray->SetPopupMenu(menu);
    area().taskbarVisible = false; // the menu shows only then
    tray->SetHint("x");
    TIcon other;
    other.SetImage(std::make_shared<TIconImage>());
    tray->SetIcon(&other);
    area().Mouse(WM_LBUTTONDOWN);
    area().Mouse(WM_LBUTTONUP);
    area().Mouse(WM_RBUTTONDOWN);
    area().Mouse(WM_MOUSEMOVE);
    area().Mouse(WM_RBUTTONDBLCLK);
    area().Send(WM_ENDSESSION, 1, 0);
    area().onMinimize(nullptr);
    area().onRestore(nullptr);
    EXPECT_EQ(Events(), (Log{"modify", "modify", "down left 8", "click", "up left 8",
                             "down right 16", "popup 100,200", "move 0 100,200", "dblclick",
                             "delete", "hide", "OnMinimize", "restore", "OnRestore"}));
    // The two modifications carry the new tip, then the new icon as well.
    ASSERT_EQ(area().requests.size(), 3u);
    EXPECT_STREQ(area().requests[0].szTip, "x");
    EXPECT_EQ(area().requests[1].hIcon, other.Handle());
    EXPECT_STREQ(area().requests[1].szTip, "x");
    EXPECT_EQ(area().requests[2].hWnd, 7u); // the entry the area holds goes
    // The left release used up the click, and the right-button messages after it do not arm
    // another.
    EXPECT_FALSE(tray->ClickPending());
}
