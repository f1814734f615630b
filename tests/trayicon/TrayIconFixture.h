// The tray icon component's test fixture: a fake notification area that
// writes every request, window command and raised event into one log, so
// that tests can check what happened and in which order.
#pragma once

#include "trayicon/TrayIcon.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tray_test {

using namespace zorvik;
using namespace zorvik::TrayIcon;

// Stands in for the notification area behind a TTrayIcon and keeps one log of what is asked of it
// and, through the handlers Record binds, what the component raises, so order can be checked
// across both. AllocateHWnd keeps the handler it is given, and Send and Mouse call it directly, so
// a message is fully handled before they return. Fixture owns the area and the component. A test
// calls Create before using tray, and the log then starts with the test's own actions.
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

    // The request is logged and stored before the result is chosen, so an add that fails through
    // addSucceeds still shows up. Modify and delete succeed regardless.
    bool ShellNotifyIcon(std::uint32_t Message, const TNotifyIconData& Data) override {
        static const char* names[] = {"add", "modify", "delete"};
        // Message is used directly as the index, so it must be 0, 1 or 2.
        log.push_back(names[Message]);
        requests.push_back(Data);
        return Message != NIM_ADD || addSucceeds;
    }
    HWND AllocateHWnd(std::function<void(TMessage&)> Handler) override {
        handler = std::move(Handler);
        liveWindows.push_back(nextWnd);
        // Handles count up from 7 and are not reused within one area, so "release 7" can only mean
        // the first window.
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
    // A key the test did not set is inserted as 0, which is not negative and so reads as not held.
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
    // A reference, usually to the area's log, so that popups fall in order with the other entries;
    // the log must outlive the menu.
    std::vector<std::string>& log;
    explicit FakeMenu(std::vector<std::string>& l) : log(l) {}
    void Popup(std::int32_t X, std::int32_t Y) override {
        log.push_back("popup " + std::to_string(X) + "," + std::to_string(Y));
    }
};

inline std::string Name(TMouseButton b) {
    return b == TMouseButton::mbLeft ? "left" : b == TMouseButton::mbRight ? "right" : "middle";
}

// Binds every event of the component to an entry in the area's log.
inline void Record(TTrayIcon& tray, FakeArea& area) {
    // Each handler copies note, which refers to the area, so the area must outlive the component.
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
    // Declared before tray because members are destroyed in reverse order: the component goes
    // while its area still exists.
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
        // Drops what construction logged. Settings such as addSucceeds stay as the test made them.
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

} // namespace tray_test
