// The tray icon through the real application object and main window, on X11,
// against a small XEmbed tray host of our own (its own X connection) that can
// misbehave on purpose: never map the icon, never say it embedded it, let it
// go, destroy it, die, or lose the tray to a second host. Whatever the host
// does, the main window is never left unreachable, a restore raises its
// events once, and Quit never shows the window again.
#include "GuiTest.h"

#include "Application.h"
#include "QtNotificationArea.h"
#include "StatusNotifierWatch.h"
#include "TrayIcon.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QSystemTrayIcon>
#include <QThread>
#include <QWindowStateChangeEvent>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

using namespace zorvik;

namespace {

xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
    auto* r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : 0;
    std::free(r);
    return atom;
}

struct HostBehaviour {
    bool Map = true;    // maps the icon once embedded (as XEMBED_MAPPED asks)
    bool Notify = true; // sends XEMBED_EMBEDDED_NOTIFY
};

// A tray host on a connection of its own.
class FakeHost {
public:
    using Behaviour = HostBehaviour;

    explicit FakeHost(Behaviour b = {}) : behaviour_(b) {
        c_ = xcb_connect(nullptr, nullptr);
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        selection_ = Intern(c_, "_NET_SYSTEM_TRAY_S0");
        opcode_ = Intern(c_, "_NET_SYSTEM_TRAY_OPCODE");
        xembed_ = Intern(c_, "_XEMBED");
        info_ = Intern(c_, "_XEMBED_INFO");
        window_ = xcb_generate_id(c_);
        const std::uint32_t values[] = {screen_->black_pixel, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen_->root, 0, 0, 200, 30, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        xcb_map_window(c_, window_);
        xcb_set_selection_owner(c_, window_, selection_, XCB_CURRENT_TIME);
        Announce();
    }
    ~FakeHost() { Die(); }

    // The MANAGER message every host sends on taking the tray.
    void Announce() {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = screen_->root;
        ev.type = Intern(c_, "MANAGER");
        ev.data.data32[0] = XCB_CURRENT_TIME;
        ev.data.data32[1] = selection_;
        ev.data.data32[2] = window_;
        xcb_send_event(c_, 0, screen_->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ev));
        xcb_flush(c_);
    }

    // Handles dock requests: embeds the icon as the behaviour says.
    void Poll() {
        if (!c_) return;
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
            if ((e->response_type & ~0x80) == XCB_CLIENT_MESSAGE) {
                auto* cm = reinterpret_cast<xcb_client_message_event_t*>(e);
                if (cm->type == opcode_ && cm->data.data32[1] == 0) Embed(cm);
            }
            std::free(e);
        }
    }

    // A left click on the icon, as the server would report it.
    void Click() {
        Do([&] {
            for (int type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE}) {
                xcb_button_press_event_t ev{};
                ev.response_type = static_cast<std::uint8_t>(type);
                ev.detail = 1;
                ev.time = ++clickTime_;
                ev.root = screen_->root;
                ev.event = icon_;
                ev.same_screen = 1;
                const std::uint32_t mask = type == XCB_BUTTON_PRESS ? XCB_EVENT_MASK_BUTTON_PRESS
                                                                    : XCB_EVENT_MASK_BUTTON_RELEASE;
                xcb_send_event(c_, 0, icon_, mask, reinterpret_cast<const char*>(&ev));
            }
        });
    }
    void Die() {
        if (c_) xcb_disconnect(c_);
        c_ = nullptr;
    }
    void Unembed() {
        Do([&] { xcb_reparent_window(c_, icon_, screen_->root, 0, 0); });
    }
    void UnmapIcon() {
        Do([&] { xcb_unmap_window(c_, icon_); });
    }
    void DestroyIcon() {
        Do([&] { xcb_destroy_window(c_, icon_); });
    }

    xcb_window_t Icon() const { return icon_; }
    std::uint32_t DockTime() const { return dockTime_; }
    std::uint32_t InfoVersion() const { return info_values_[0]; }
    std::uint32_t InfoFlags() const { return info_values_[1]; }
    bool MappedBeforeEmbed() const { return mappedBeforeEmbed_; }
    int Docks() const { return docks_; }
    // Dock requests from the program's own icon window (not Qt's).
    int OurDocks() const { return ourDocks_; }

private:
    void Do(const std::function<void()>& f) {
        if (!c_ || !icon_) return;
        f();
        xcb_flush(c_);
    }

    void Embed(const xcb_client_message_event_t* cm) {
        ++docks_;
        icon_ = cm->data.data32[2];
        dockTime_ = cm->data.data32[0];
        auto* attrs =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, icon_), nullptr);
        mappedBeforeEmbed_ = attrs && attrs->map_state != XCB_MAP_STATE_UNMAPPED;
        std::free(attrs);
        auto* prop =
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, icon_, info_, info_, 0, 2), nullptr);
        if (prop && xcb_get_property_value_length(prop) == 8)
            std::memcpy(info_values_, xcb_get_property_value(prop), 8);
        std::free(prop);
        auto* wmClass = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, icon_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 8), nullptr);
        if (wmClass && xcb_get_property_value_length(wmClass) >= 6 &&
            std::memcmp(xcb_get_property_value(wmClass), "zorvik", 6) == 0)
            ++ourDocks_;
        std::free(wmClass);

        xcb_change_save_set(c_, XCB_SET_MODE_INSERT, icon_);
        xcb_reparent_window(c_, icon_, window_, 4, 4);
        if (behaviour_.Map) xcb_map_window(c_, icon_);
        if (behaviour_.Notify) {
            xcb_client_message_event_t ev{};
            ev.response_type = XCB_CLIENT_MESSAGE;
            ev.format = 32;
            ev.window = icon_;
            ev.type = xembed_;
            ev.data.data32[0] = XCB_CURRENT_TIME;
            ev.data.data32[1] = 0; // XEMBED_EMBEDDED_NOTIFY
            ev.data.data32[3] = window_;
            xcb_send_event(c_, 0, icon_, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&ev));
        }
        xcb_flush(c_);
    }

    Behaviour behaviour_;
    xcb_connection_t* c_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
    xcb_window_t window_ = 0;
    xcb_window_t icon_ = 0;
    xcb_atom_t selection_ = 0, opcode_ = 0, xembed_ = 0, info_ = 0;
    std::uint32_t dockTime_ = 0;
    std::uint32_t clickTime_ = 1000;
    std::uint32_t info_values_[2] = {99, 99};
    bool mappedBeforeEmbed_ = false;
    int docks_ = 0;
    int ourDocks_ = 0;
};

// Counts the main window's Show events: the program's own shows, and the
// spontaneous one Qt adds when a window leaves the minimized state.
class ShowCounter : public QObject {
public:
    int Shows = 0;
    int Spontaneous = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show) ++(e->spontaneous() ? Spontaneous : Shows);
        return false;
    }
};

class TrayX11 : public GuiTest {
protected:
    void SetUp() override {
        hosts.push_back(std::make_unique<FakeHost>(Behaviour()));
        GuiTest::SetUp();
        form->installEventFilter(&shows);
        form->TrayIcon1->OnRestore = [this](TObject*) { ++restores; };
        if (ExpectDocked()) {
            ASSERT_TRUE(WaitFor([&] { return IconShown(); }));
        }
    }
    void TearDown() override {
        GuiTest::TearDown();
        hosts.clear();
    }
    // A fixture whose host does not show the icon says so here.
    virtual FakeHost::Behaviour Behaviour() const { return {}; }
    virtual bool ExpectDocked() const { return true; }

    FakeHost& Host() { return *hosts.back(); }
    bool IconShown() { return form->NotificationArea()->IconShown(); }

    // Runs both sides (the program's events and the hosts') until the
    // condition holds or 5 s pass.
    bool WaitFor(const std::function<bool()>& condition) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            for (auto& h : hosts)
                h->Poll();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (condition()) return true;
            QThread::msleep(5);
        }
        return condition();
    }
    // Runs both sides for a moment, for what should not happen.
    void Settle() {
        QElapsedTimer t;
        t.start();
        WaitFor([&] { return t.elapsed() > 300; });
    }
    void Minimize() {
        form->setWindowState(form->windowState() | Qt::WindowMinimized);
        Settle();
    }
    bool Hidden() { return !form->isVisible(); }

    std::vector<std::unique_ptr<FakeHost>> hosts;
    ShowCounter shows;
    int restores = 0;
};

TEST_F(TrayX11, DocksAsTheProtocolSays) {
    EXPECT_EQ(Host().InfoVersion(), 0u);
    EXPECT_EQ(Host().InfoFlags(), 1u); // XEMBED_MAPPED: the host maps it
    EXPECT_FALSE(Host().MappedBeforeEmbed());
    EXPECT_NE(Host().DockTime(), 0u); // a server time, not CurrentTime
}

TEST_F(TrayX11, RestoreRaisesItsEventsOnce) {
    Minimize();
    ASSERT_TRUE(Hidden());
    shows.Shows = shows.Spontaneous = 0;
    form->pmnuRestore->trigger();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(shows.Shows, 1);
}

TEST_F(TrayX11, QuitNeverShowsTheWindowAgain) {
    Minimize();
    ASSERT_TRUE(Hidden());
    shows.Shows = shows.Spontaneous = 0;
    // Quit from the icon's menu inside the message loop, then the program's
    // end as main() has it: the loop returns, the main window goes.
    QTimer::singleShot(0, form, [this] { form->Quit1->trigger(); });
    EXPECT_EQ(Application().Exec(), 0);
    delete form; // still the main window, as in main()
    form = nullptr;
    QCoreApplication::processEvents();
    EXPECT_EQ(shows.Shows + shows.Spontaneous, 0);
    EXPECT_EQ(restores, 0);
}

// A handler that removes the icon from inside the icon's own mouse event: the
// icon leaves the tray at once, the program goes on, the release that was
// already on its way reaches nothing.
TEST_F(TrayX11, IconRemovedFromItsOwnEventHandler) {
    int downs = 0, ups = 0;
    form->TrayIcon1->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        ++downs;
        form->TrayIcon1->RemoveTrayEntry();
    };
    form->TrayIcon1->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++ups; };
    Host().Click();
    EXPECT_TRUE(WaitFor([&] { return downs == 1 && !IconShown(); }));
    Settle();
    EXPECT_EQ(ups, 0);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(TrayX11, SameHostAnnouncingAgainKeepsTheIcon) {
    const xcb_window_t icon = Host().Icon();
    Host().Announce();
    Settle();
    EXPECT_EQ(Host().Docks(), 1);
    EXPECT_EQ(Host().Icon(), icon);
    EXPECT_TRUE(IconShown());
}

// What the host does to a docked icon while the window lives in the tray:
// every loss brings the window back, and nothing crashes.
TEST_F(TrayX11, IconLostWhileHiddenBringsTheWindowBack) {
    const struct {
        const char* Name;
        std::function<void(FakeHost&)> Lose;
    } cases[] = {
        {"unembedded by a live host", [](FakeHost& h) { h.Unembed(); }},
        {"unmapped by the host", [](FakeHost& h) { h.UnmapIcon(); }},
        {"destroyed by the host", [](FakeHost& h) { h.DestroyIcon(); }},
        {"host dies", [](FakeHost& h) { h.Die(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        hosts.clear();
        hosts.push_back(std::make_unique<FakeHost>());
        ASSERT_TRUE(WaitFor([&] { return IconShown(); }));
        Minimize();
        ASSERT_TRUE(Hidden());
        c.Lose(Host());
        EXPECT_TRUE(WaitFor([&] { return form->isVisible(); }));
        EXPECT_FALSE(IconShown());
        // Minimizing now is an ordinary minimize.
        Minimize();
        EXPECT_TRUE(form->isVisible());
        form->setWindowState(Qt::WindowNoState);
    }
}

TEST_F(TrayX11, SecondHostTakingTheTrayGetsTheIcon) {
    hosts.push_back(std::make_unique<FakeHost>());
    EXPECT_TRUE(WaitFor([&] { return Host().Docks() == 1 && IconShown(); }));
    // The window still goes to the tray and comes back from it.
    Minimize();
    EXPECT_TRUE(Hidden());
    form->pmnuRestore->trigger();
    EXPECT_TRUE(form->isVisible());
    // The first host dying now changes nothing.
    hosts.front()->Die();
    Settle();
    EXPECT_TRUE(IconShown());
}

class TrayX11Unshown : public TrayX11, public testing::WithParamInterface<FakeHost::Behaviour> {
protected:
    FakeHost::Behaviour Behaviour() const override { return GetParam(); }
    bool ExpectDocked() const override { return GetParam().Map; }
};

// A host that never maps the icon leaves nothing on screen: minimizing must
// stay an ordinary minimize. One that maps it but never says it embedded it
// does show it, and the window may go to the tray.
TEST_P(TrayX11Unshown, MinimizeHidesOnlyWhileTheIconIsOnScreen) {
    WaitFor([&] { return Host().Docks() == 1; });
    Settle();
    EXPECT_EQ(IconShown(), GetParam().Map);
    Minimize();
    EXPECT_EQ(Hidden(), GetParam().Map);
    form->pmnuRestore->trigger();
    EXPECT_TRUE(form->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Hosts, TrayX11Unshown,
                         testing::Values(FakeHost::Behaviour{false, true},
                                         FakeHost::Behaviour{false, false},
                                         FakeHost::Behaviour{true, false}));

// The session bus as the notification area sees it, set by the test.
struct FakeWatch : TStatusNotifierWatch {
    void Set(bool HostReady, bool ItemShown) { SetState(true, HostReady, ItemShown); }
};

// Runs the program's events and the host's until the condition holds.
bool PollUntil(FakeHost& Host, const std::function<bool()>& Condition, int Ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < Ms) {
        Host.Poll();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (Condition()) return true;
        QThread::msleep(5);
    }
    return Condition();
}

// A notification area of its own beside a session bus the test plays: the
// program started before the desktop, which then brings its XEmbed tray and
// (or not) its StatusNotifierWatcher.
class TrayX11Start : public testing::Test {
protected:
    void SetUp() override {
        TTrayApplicationLink link;
        link.Title = [] { return QString("Zorvik"); };
        link.Icon = [] { return QIcon(); };
        link.TaskbarWindow = [this] { return &window; };
        link.SetOnMinimize = [](std::function<void()>) {};
        link.SetOnRestore = [](std::function<void()>) {};
        link.Run = [](const std::function<void()>& f) { f(); };
        watch->Set(false, false); // the bus answered: no watcher yet
        area = std::make_unique<TQtNotificationArea>(link, nullptr, watch);
        TNotifyIconData data{};
        data.cbSize = sizeof data;
        data.hWnd = 1;
        data.uFlags = NIF_TIP;
        std::strcpy(data.szTip, "Zorvik");
        ASSERT_TRUE(area->ShellNotifyIcon(NIM_ADD, data));
    }
    QSystemTrayIcon* SystemIcon() const { return area->findChild<QSystemTrayIcon*>(); }

    QWidget window;
    FakeWatch* watch = new FakeWatch; // the area takes it over
    std::unique_ptr<TQtNotificationArea> area;
};

// GNOME on X11: the shell's XEmbed tray and its watcher come moments apart.
// The icon must not dock into the tray first and then become a
// StatusNotifierItem too: the extension would show both.
TEST_F(TrayX11Start, AWatcherFollowingTheTrayGetsTheOnlyIcon) {
    FakeHost host;
    PollUntil(
        host, [] { return false; }, 300);
    watch->Set(true, false);
    ASSERT_TRUE(PollUntil(
        host, [&] { return SystemIcon() != nullptr; }, 5000));
    watch->Set(true, true);
    PollUntil(
        host, [] { return false; }, 300);
    EXPECT_EQ(host.OurDocks(), 0);
    EXPECT_TRUE(area->IconShown());
}

// A tray with no watcher behind it gets the icon once the wait is over.
TEST_F(TrayX11Start, ATrayAloneGetsTheIconAfterAWhile) {
    FakeHost host;
    EXPECT_TRUE(PollUntil(
        host, [&] { return area->IconShown(); }, 30000));
    EXPECT_EQ(host.OurDocks(), 1);
    EXPECT_EQ(SystemIcon(), nullptr);
}

// A watcher that never lists our item (as GNOME's looked to the program
// before it could read GNOME's item form) leaves an icon that may not be
// there: past a while the XEmbed tray gets the only icon.
TEST_F(TrayX11Start, AnItemNeverListedGivesWayToTheTray) {
    watch->Set(true, false);
    ASSERT_NE(SystemIcon(), nullptr);
    FakeHost host;
    EXPECT_TRUE(PollUntil(
        host, [&] { return area->IconShown() && SystemIcon() == nullptr; }, 60000));
    EXPECT_EQ(host.OurDocks(), 1);
}

} // namespace
