// The tray component's message handling with random message numbers, WParam
// and LParam, mixed with key changes, tip writes, minimize and restore. A
// small model of the expected events runs beside it: every event, click,
// popup and answer must be the one the model predicts.
#include "FuzzCheck.h"
#include "trayicon/TrayIcon.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace zorvik;
using namespace zorvik::TrayIcon;

namespace {

// Stands in for the desktop the tray component talks to: it keeps what the component sends, so a
// check can read it back, and gives answers the fuzzer sets beforehand, such as the key states.
// The component works on this very object, so it has to outlive the component.
struct Area : TNotificationArea {
    std::function<void(TMessage&)> handler;
    bool taskbarVisible = true;
    // Negative means down. A key that was never set reads as 0, up, because operator[] inserts a
    // zero for it.
    std::map<std::int32_t, std::int16_t> keys;
    TIcon appIcon;
    TNotifyEvent onMinimize, onRestore;
    // Zeroed, so szTip reads as an empty string even before a notification has filled it.
    TNotifyIconData last{};
    int deletes = 0;

    Area() { appIcon.SetImage(std::make_shared<TIconImage>()); }
    bool ShellNotifyIcon(std::uint32_t Message, const TNotifyIconData& Data) override {
        last = Data;
        if (Message == NIM_DELETE) ++deletes;
        return true;
    }
    // Keeps the handler instead of making a window, so the fuzz loop can call it directly. The
    // handle returned is merely nonzero.
    HWND AllocateHWnd(std::function<void(TMessage&)> Handler) override {
        handler = std::move(Handler);
        return 1;
    }
    void DeallocateHWnd(HWND) override {}
    void ShowTaskbarWindow(std::int32_t CmdShow) override { taskbarVisible = CmdShow != SW_HIDE; }
    bool IsTaskbarWindowVisible() override { return taskbarVisible; }
    TPoint GetCursorPos() override { return {12, 34}; }
    std::int16_t GetKeyState(std::int32_t VirtKey) override { return keys[VirtKey]; }
    std::string ApplicationTitle() override { return "Zorvik"; }
    const TIcon& ApplicationIcon() override { return appIcon; }
    TNotifyEvent& ApplicationOnMinimize() override { return onMinimize; }
    TNotifyEvent& ApplicationOnRestore() override { return onRestore; }
};

// Counts its popups through a pointer to the caller's counter, and checks that it opens at the
// point Area::GetCursorPos gives.
struct Menu : TPopupMenu {
    int* shown;
    explicit Menu(int* s) : shown(s) {}
    void Popup(std::int32_t X, std::int32_t Y) override {
        FUZZ_CHECK(X == 12 && Y == 34);
        ++*shown;
    }
};

// Takes the input apart byte by byte. Past the end it gives zeros, so an operation cut short still
// gets its operands.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::uint8_t Byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    // The first byte is the highest: 0, 0, 2, 1 gives 513.
    std::uint32_t Word() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | Byte();
        return v;
    }
};

// The tip is a prefix of the hint of at most 63 bytes; for a hint of whole
// UTF-8 characters it is the longest such prefix that cuts no character.
bool TipFits(const char* tip, const std::string& hint) {
    const std::string t(tip);
    if (t.size() > 63 || hint.compare(0, t.size(), t) != 0) return false;
    if (!ValidUtf8(hint, false)) return true;
    if (!ValidUtf8(t, false)) return false;
    // A UTF-8 character has at most 4 bytes, so a cut in front of one wastes at most 3. With 60
    // ASCII bytes and then a 4-byte character the hint has 64 bytes, the tip keeps 60, and 63 - 60
    // = 3 passes.
    return hint.size() <= 63 ? t == hint : hint.size() - t.size() > 0 && 63 - t.size() < 4;
}

} // namespace

// Long for its switch of operations, each checked against the model beside it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Area area;
    int popups = 0;
    // Owned here for the whole run; the tray is handed weak pointers to it.
    auto menu = std::make_shared<Menu>(&popups);
    auto tray = std::make_unique<TTrayIcon>(nullptr, area);
    std::vector<std::string> events;
    tray->OnClick = [&](TObject*) { events.push_back("click"); };
    tray->OnDblClick = [&](TObject*) { events.push_back("dbl"); };
    tray->OnMouseMove = [&](TObject*, TShiftState s, std::int32_t, std::int32_t) {
        events.push_back("move" + std::to_string(s.Bits()));
    };
    // Button and shift state both go into the text, so one string comparison covers them:
    // "down0/8" is button 0 with state bits 8.
    tray->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState s, std::int32_t, std::int32_t) {
        events.push_back("down" + std::to_string(int(b)) + "/" + std::to_string(s.Bits()));
    };
    tray->OnMouseUp = [&](TObject*, TMouseButton b, TShiftState s, std::int32_t, std::int32_t) {
        events.push_back("up" + std::to_string(int(b)) + "/" + std::to_string(s.Bits()));
    };

    bool pending = false; // the model's ClickPending
    Reader in{data, size};
    // Each pass takes at least the operation byte, so the loop ends with the input.
    while (in.size > 0) {
        const std::uint8_t op = in.Byte();
        switch (op % 8) {
        case 0: { // a key goes down or up
            // The three codes from VK_SHIFT on are Shift, Control and Menu (Alt), the ones the
            // model reads below.
            const std::int32_t key = VK_SHIFT + (in.Byte() % 3);
            area.keys[key] = (in.Byte() & 1) ? -128 : 0;
            break;
        }
        case 1: { // a tip of random bytes
            // Up to 99 bytes, so hints fall on both sides of the 63-byte limit.
            const std::size_t n = in.Byte() % 100;
            std::string hint;
            for (std::size_t i = 0; i < n; ++i)
                hint.push_back(static_cast<char>(in.Byte()));
            const std::string previous = tray->Hint();
            // A copy, since SetHint may overwrite area.last.
            const std::string tipBefore = area.last.szTip;
            tray->SetHint(hint);
            FUZZ_CHECK(tray->Hint() == hint);
            // The same text again sends nothing and leaves the tip as it was.
            if (hint == previous)
                FUZZ_CHECK(tipBefore == area.last.szTip);
            else
                FUZZ_CHECK(TipFits(area.last.szTip, hint));
            break;
        }
        case 2:
            tray->MinimizeToTray();
            FUZZ_CHECK(!area.taskbarVisible);
            break;
        case 3:
            tray->RestoreFromTray();
            FUZZ_CHECK(area.taskbarVisible);
            break;
        case 4:
            tray->SetPopupMenu(in.Byte() & 1 ? std::weak_ptr<TPopupMenu>(menu)
                                             : std::weak_ptr<TPopupMenu>());
            break;
        default: { // a message to the hidden window
            // Half of the 256 kinds give the tray's own callback message, where most of the
            // model's cases lie; the last 32 give an arbitrary number.
            const std::uint8_t kind = in.Byte();
            const std::uint32_t msg = kind < 64    ? WM_QUERYENDSESSION
                                      : kind < 96  ? WM_ENDSESSION + 1000 * (kind & 1)
                                      : kind < 224 ? TrayCallbackMessage
                                                   : in.Word();
            const std::uint32_t wParam = in.Word();
            // The lowest bit of kind serves a second time here: odd takes any word, even keeps to
            // 512..521, the mouse messages the switch below knows.
            const std::uint32_t lParam = (kind & 1) ? in.Word() : 512 + in.Byte() % 10;
            TMessage m{msg, wParam, lParam, 0};
            // The events pile up over the whole run, so only those added from this index on belong
            // to this message.
            const std::size_t before = events.size();
            const int popupsBefore = popups;
            area.handler(m);
            FUZZ_CHECK(m.Result == (msg == WM_QUERYENDSESSION ? 1 : 0));
            std::vector<std::string> expected;
            bool popupExpected = false;
            // Tests the number itself, not kind, so an arbitrary word that happens to equal the
            // callback message is modelled too. For other messages no event is expected.
            if (msg == TrayCallbackMessage) {
                // Shift is 1, Alt 2 and Control 4; the button adds 8, 16 or 32. A left press with
                // Shift and Control held gives 1 | 4 | 8 = 13, so "down0/13".
                std::uint8_t keys = 0;
                if (area.keys[VK_SHIFT] < 0) keys |= 1;
                if (area.keys[VK_CONTROL] < 0) keys |= 4;
                if (area.keys[VK_MENU] < 0) keys |= 2;
                auto k = [&](int button) { return std::to_string(keys | button); };
                switch (lParam) {
                case 512:
                    expected = {"move" + std::to_string(keys)};
                    break;
                case 513:
                    expected = {"down0/" + k(8)};
                    pending = true;
                    break;
                case 514:
                    // The click comes before the release, and the comparison below is sensitive to
                    // that order. A release without a press before it gives no click.
                    if (pending) expected.push_back("click");
                    pending = false;
                    expected.push_back("up0/" + k(8));
                    break;
                case 515:
                case 518:
                case 521:
                    // Leaves pending alone: 513, 514, 515, 514 gives one click, from the first
                    // release, since the double click does not arm another.
                    expected = {"dbl"};
                    break;
                case 516:
                    expected = {"down1/" + k(16)};
                    // The menu opens on the right button's press, not its release, and only while
                    // the taskbar window is hidden.
                    popupExpected = tray->PopupMenu() && !area.taskbarVisible;
                    break;
                case 517:
                    expected = {"up1/" + k(16)};
                    break;
                case 519:
                    expected = {"down2/" + k(32)};
                    break;
                case 520:
                    expected = {"up2/" + k(32)};
                    break;
                default:
                    break;
                }
            }
            FUZZ_CHECK(std::vector<std::string>(events.begin() + static_cast<long>(before),
                                                events.end()) == expected);
            FUZZ_CHECK(popups - popupsBefore == (popupExpected ? 1 : 0));
            FUZZ_CHECK(tray->ClickPending() == pending);
        }
        }
    }
    // Counted from here, so that just the removal made by the destructor is measured. The reset
    // comes while area and the captured locals are still alive.
    const int deletesBefore = area.deletes;
    tray.reset();
    FUZZ_CHECK(area.deletes == deletesBefore + 1);
    return 0;
}
