// The tray icon component against a fake notification area that writes every
// request, window command and raised event into one log, so that tests can
// check what happened and in which order.
#include "base/Errors.h"
#include "trayicon/TrayIcon.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace zorvik;
using namespace zorvik::TrayIcon;

namespace {

struct FakeArea : TNotificationArea {
    std::vector<std::string> log;
    bool addSucceeds = true;
    bool taskbarVisible = true;
    TPoint cursor{100, 200};
    std::map<std::int32_t, std::int16_t> keys; // held keys read negative
    std::string title = "Zorvik";
    TIcon appIcon;
    TNotifyEvent onMinimize, onRestore;
    std::vector<TNotifyIconData> requests;
    std::function<void(TMessage&)> handler;
    HWND nextWnd = 7;
    std::vector<HWND> liveWindows;

    FakeArea() { appIcon.SetImage(std::make_shared<TIconImage>()); }

    bool ShellNotifyIcon(std::uint32_t Message, const TNotifyIconData& Data) override {
        static const char* names[] = {"add", "modify", "delete"};
        log.push_back(names[Message]);
        requests.push_back(Data);
        return Message != NIM_ADD || addSucceeds;
    }
    HWND AllocateHWnd(std::function<void(TMessage&)> Handler) override {
        handler = std::move(Handler);
        liveWindows.push_back(nextWnd);
        return nextWnd++;
    }
    void DeallocateHWnd(HWND Wnd) override {
        log.push_back("release " + std::to_string(Wnd));
        std::erase(liveWindows, Wnd);
    }
    void ShowTaskbarWindow(std::int32_t CmdShow) override {
        log.push_back(CmdShow == SW_HIDE ? "hide" : "restore");
        taskbarVisible = CmdShow != SW_HIDE;
    }
    bool IsTaskbarWindowVisible() override { return taskbarVisible; }
    TPoint GetCursorPos() override {
        log.push_back("cursor");
        return cursor;
    }
    std::int16_t GetKeyState(std::int32_t VirtKey) override { return keys[VirtKey]; }
    std::string ApplicationTitle() override { return title; }
    const TIcon& ApplicationIcon() override { return appIcon; }
    TNotifyEvent& ApplicationOnMinimize() override { return onMinimize; }
    TNotifyEvent& ApplicationOnRestore() override { return onRestore; }

    std::int32_t Send(std::uint32_t msg, std::uint32_t wParam, std::uint32_t lParam) {
        TMessage m{msg, wParam, lParam, 0};
        handler(m);
        return m.Result;
    }
    void Mouse(std::uint32_t lParam) { Send(TrayCallbackMessage, 0, lParam); }
};

struct FakeMenu : TPopupMenu {
    std::vector<std::string>& log;
    explicit FakeMenu(std::vector<std::string>& l) : log(l) {}
    void Popup(std::int32_t X, std::int32_t Y) override {
        log.push_back("popup " + std::to_string(X) + "," + std::to_string(Y));
    }
};

std::string Name(TMouseButton b) {
    return b == TMouseButton::mbLeft ? "left" : b == TMouseButton::mbRight ? "right" : "middle";
}

// Binds every event of the component to an entry in the area's log.
void Record(TTrayIcon& tray, FakeArea& area) {
    auto note = [&area](std::string s) { area.log.push_back(std::move(s)); };
    tray.OnClick = [note, &tray](TObject* s) { note(s == &tray ? "click" : "click ?"); };
    tray.OnDblClick = [note](TObject*) { note("dblclick"); };
    tray.OnMinimize = [note](TObject*) { note("OnMinimize"); };
    tray.OnRestore = [note](TObject*) { note("OnRestore"); };
    tray.OnMouseMove = [note](TObject*, TShiftState sh, std::int32_t x, std::int32_t y) {
        note("move " + std::to_string(sh.Bits()) + " " + std::to_string(x) + "," +
             std::to_string(y));
    };
    tray.OnMouseDown = [note](TObject*, TMouseButton b, TShiftState sh, std::int32_t,
                              std::int32_t) {
        note("down " + Name(b) + " " + std::to_string(sh.Bits()));
    };
    tray.OnMouseUp = [note](TObject*, TMouseButton b, TShiftState sh, std::int32_t, std::int32_t) {
        note("up " + Name(b) + " " + std::to_string(sh.Bits()));
    };
}

struct Fixture : ::testing::Test {
    std::unique_ptr<FakeArea> fresh = std::make_unique<FakeArea>();
    std::unique_ptr<TTrayIcon> tray;
    FakeArea& area() const { return *fresh; }
    // Starts over with a new area (the component goes first).
    void Fresh() {
        tray.reset();
        fresh = std::make_unique<FakeArea>();
    }
    void Create() {
        tray = std::make_unique<TTrayIcon>(nullptr, area());
        Record(*tray, area());
        area().log.clear();
        area().requests.clear();
    }
    // Events only: pointer reads are left out.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const auto& s : area().log)
            if (s != "cursor") out.push_back(s);
        return out;
    }
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(Fixture, CreationRegistersTheApplicationsIconAndTitle) {
    area().title = "Zorvik";
    tray = std::make_unique<TTrayIcon>(nullptr, area());
    ASSERT_EQ(area().log, Log{"add"});
    const TNotifyIconData& d = area().requests[0];
    EXPECT_EQ(d.cbSize, 88u);
    EXPECT_EQ(d.hWnd, 7u);
    EXPECT_EQ(d.uID, 0u);
    EXPECT_EQ(d.uFlags, NIF_MESSAGE | NIF_ICON | NIF_TIP);
    EXPECT_EQ(d.uCallbackMessage, 1025u);
    EXPECT_EQ(d.hIcon, area().appIcon.Handle());
    EXPECT_NE(d.hIcon, 0u);
    EXPECT_STREQ(d.szTip, "Zorvik");
    EXPECT_EQ(tray->Hint(), ""); // the tip shows the title, Hint stays empty
    EXPECT_FALSE(tray->ClickPending());
    EXPECT_EQ(tray->Icon()->Image(), area().appIcon.Image());
    EXPECT_EQ(area().onMinimize.Data, tray.get());
    EXPECT_EQ(area().onRestore.Data, tray.get());
}

TEST_F(Fixture, EmptyTitleLeavesTheTipFlagOut) {
    area().title = "";
    tray = std::make_unique<TTrayIcon>(nullptr, area());
    EXPECT_EQ(area().requests.at(0).uFlags, 3u);
    EXPECT_STREQ(area().requests[0].szTip, "");
}

TEST_F(Fixture, RefusedIconRaisesAndTakesItselfApart) {
    area().addSucceeds = false;
    bool ownHandlerRan = false;
    area().onMinimize = TNotifyEvent([&](TObject*) { ownHandlerRan = true; }, &area());
    TComponent owner(nullptr);
    try {
        new TTrayIcon(&owner, area());
        FAIL() << "no error";
    } catch (const EOutOfResources& e) {
        EXPECT_STREQ(e.what(), "Cannot create shell notification icon");
    }
    EXPECT_EQ(area().log, (Log{"add", "delete", "release 7"}));
    EXPECT_TRUE(area().liveWindows.empty());
    EXPECT_TRUE(owner.Components().empty());
    // The application's events are as they were.
    EXPECT_EQ(area().onMinimize.Data, &area());
    area().onMinimize(nullptr);
    EXPECT_TRUE(ownHandlerRan);
    EXPECT_FALSE(area().onRestore.Assigned());
}

TEST_F(Fixture, DestructionRemovesTheIconAndGivesBackOnlyItsOwnEvents) {
    Create();
    tray.reset();
    EXPECT_EQ(area().log, (Log{"delete", "release 7"}));
    EXPECT_FALSE(area().onMinimize.Assigned());
    EXPECT_FALSE(area().onRestore.Assigned());

    // Another handler bound since creation stays bound.
    Create();
    area().onRestore = TNotifyEvent([](TObject*) {}, &area());
    tray.reset();
    EXPECT_FALSE(area().onMinimize.Assigned());
    EXPECT_TRUE(area().onRestore.Assigned());
}

TEST_F(Fixture, OwnerFreesTheComponent) {
    auto* owner = new TComponent(nullptr);
    new TTrayIcon(owner, area());
    area().log.clear();
    delete owner;
    EXPECT_EQ(area().log, (Log{"delete", "release 7"}));
}

TEST_F(Fixture, DesigningComponentIsInert) {
    TComponent form(nullptr);
    form.SetDesigning(true);
    auto* t = new TTrayIcon(&form, area());
    EXPECT_TRUE(area().log.empty());
    EXPECT_FALSE(area().onMinimize.Assigned());
    EXPECT_EQ(t->Icon()->Image(), area().appIcon.Image());
    t->SetHint("tip"); // the record changes, nothing is sent
    EXPECT_STREQ(t->TrayData().szTip, "tip");
    TIcon other;
    other.SetImage(std::make_shared<TIconImage>());
    t->SetIcon(&other);
    EXPECT_EQ(t->TrayData().hIcon, other.Handle());
    t->RemoveTrayEntry(); // sent whatever the state
    EXPECT_EQ(area().log, Log{"delete"});
    area().log.clear();
    delete t;
    EXPECT_TRUE(area().log.empty());
}

TEST_F(Fixture, HintWrites) {
    struct Case {
        const char* name;
        std::vector<std::string> writes; // written in turn; only the last is checked
        std::string hint;
        std::string tip;
        bool tipFlag;
        int modifies; // over all the writes
    };
    const std::string hundred(100, 'h');
    std::string hangul22;
    for (int i = 0; i < 22; ++i)
        hangul22 += "\xEA\xB0\x80";
    const Case cases[] = {
        {"first hint",
         {"Press Mouse Right Button"},
         "Press Mouse Right Button",
         "Press Mouse Right Button",
         true,
         1},
        {"same text twice sends once", {"a", "a"}, "a", "a", true, 1},
        // An empty hint on a new component is the hint it already holds.
        {"empty on a new component", {""}, "", "Zorvik", true, 0},
        {"empty after non-empty", {"a", ""}, "", "", false, 2},
        {"100 bytes: hint keeps all, tip the first 63",
         {hundred},
         hundred,
         hundred.substr(0, 63),
         true,
         1},
        // Byte 63 would fall inside the 2-byte "é" at 62..63: the tip stops at 62.
        {"cut never splits a character",
         {std::string(62, 'x') + "\xC3\xA9yz"},
         std::string(62, 'x') + "\xC3\xA9yz",
         std::string(62, 'x'),
         true,
         1},
        // "가" is 3 bytes: 21 of them fill exactly 63, the 22nd starts at byte 63.
        {"whole characters up to 63 bytes", {hangul22}, hangul22, hangul22.substr(0, 63), true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Create();
        for (const auto& w : c.writes)
            tray->SetHint(w);
        EXPECT_EQ(tray->Hint(), c.hint);
        EXPECT_EQ(std::string(tray->TrayData().szTip), c.tip);
        EXPECT_EQ((tray->TrayData().uFlags & NIF_TIP) != 0, c.tipFlag);
        EXPECT_EQ(std::count(area().log.begin(), area().log.end(), "modify"), c.modifies);
        if (c.modifies) {
            EXPECT_STREQ(area().requests.back().szTip, tray->TrayData().szTip);
        }
    }
}

TEST_F(Fixture, IconWrites) {
    Create();
    tray->SetIcon(tray->Icon()); // its own object: nothing
    tray->SetIcon(nullptr);      // none: nothing
    EXPECT_TRUE(area().log.empty());

    TIcon other;
    other.SetImage(std::make_shared<TIconImage>());
    tray->SetIcon(&other);
    EXPECT_EQ(area().log, Log{"modify"});
    EXPECT_EQ(tray->Icon()->Image(), other.Image()); // one image, shared
    EXPECT_NE(tray->Icon(), &other);
    EXPECT_EQ(area().requests.back().hIcon, other.Handle());
    EXPECT_EQ(TIconImage::FromHandle(other.Handle()), other.Image().get());

    // A picture loaded straight into the icon object sends nothing and leaves
    // the handle as it was.
    area().log.clear();
    tray->Icon()->SetImage(std::make_shared<TIconImage>());
    EXPECT_TRUE(area().log.empty());
    EXPECT_EQ(tray->TrayData().hIcon, other.Handle());
}

TEST_F(Fixture, MouseSequences) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> lParams;
        Log events;
        bool pendingAfter;
    };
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
    const Case cases[] = {
        {"shift + ctrl + middle", {VK_SHIFT, VK_CONTROL}, WM_MBUTTONDOWN, "down middle 37"},
        {"alt + right release", {VK_MENU}, WM_RBUTTONUP, "up right 18"},
        {"move with every key", {VK_SHIFT, VK_CONTROL, VK_MENU}, WM_MOUSEMOVE, "move 7 100,200"},
        {"move with no key", {}, WM_MOUSEMOVE, "move 0 100,200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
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
        auto menu = std::make_shared<FakeMenu>(area().log);
        if (c.menuSet) tray->SetPopupMenu(menu);
        area().taskbarVisible = c.taskbarVisible;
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

TEST_F(Fixture, SessionEndRemovesAndDestructionRemovesAgain) {
    Create();
    area().Send(WM_ENDSESSION, 1, 0);
    tray.reset();
    EXPECT_EQ(area().log, (Log{"delete", "delete", "release 7"}));
}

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

namespace {
// Replaces operations the component calls on itself.
struct Derived : TTrayIcon {
    using TTrayIcon::TTrayIcon;
    std::vector<std::string> calls;
    void UpdateTrayEntry() override { calls.push_back("UpdateTrayEntry"); }
    void FireClick() override { calls.push_back("FireClick"); }
    void FireDblClick() override { calls.push_back("FireDblClick"); }
    void FireMouseDown(TMouseButton, TShiftState, std::int32_t, std::int32_t) override {
        calls.push_back("FireMouseDown");
    }
    void FireMouseUp(TMouseButton, TShiftState, std::int32_t, std::int32_t) override {
        calls.push_back("FireMouseUp");
    }
    void FireMouseMove(TShiftState, std::int32_t, std::int32_t) override {
        calls.push_back("FireMouseMove");
    }
    void PopupAtCursor() override { calls.push_back("PopupAtCursor"); }
    void RemoveTrayEntry() override { calls.push_back("RemoveTrayEntry"); }
    void MinimizeToTray() override { calls.push_back("MinimizeToTray"); }
    void RestoreFromTray() override { calls.push_back("RestoreFromTray"); }
};

struct CountingHandler : Derived {
    using Derived::Derived;
    void HandleTrayMessage(TMessage& Msg) override {
        calls.push_back("HandleTrayMessage");
        Derived::HandleTrayMessage(Msg);
    }
};
} // namespace

TEST_F(Fixture, SelfCallsGoThroughTheVirtualTable) {
    CountingHandler d(nullptr, area());
    d.SetHint("x");
    TIcon other;
    other.SetImage(std::make_shared<TIconImage>());
    d.SetIcon(&other);
    area().Mouse(WM_LBUTTONDOWN);
    area().Mouse(WM_LBUTTONUP);
    area().Mouse(WM_RBUTTONDOWN);
    area().Mouse(WM_MOUSEMOVE);
    area().Mouse(WM_RBUTTONDBLCLK);
    area().Send(WM_ENDSESSION, 1, 0);
    area().onMinimize(nullptr);
    area().onRestore(nullptr);
    EXPECT_EQ(d.calls,
              (Log{"UpdateTrayEntry", "UpdateTrayEntry", "HandleTrayMessage", "FireMouseDown",
                   "HandleTrayMessage", "FireClick", "FireMouseUp", "HandleTrayMessage",
                   "FireMouseDown", "PopupAtCursor", "HandleTrayMessage", "FireMouseMove",
                   "HandleTrayMessage", "FireDblClick", "HandleTrayMessage", "RemoveTrayEntry",
                   "MinimizeToTray", "RestoreFromTray"}));
}
