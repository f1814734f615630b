// What the tray icon component needs of its platform: the shell's
// notification area with its request record, a hidden message window, the
// taskbar window, pointer and key state, and the application object's title,
// icon and minimize/restore slots. The Windows numbers are kept as they are so
// that the messages read the same on every platform; a platform layer (or a
// test's fake) implements TNotificationArea.
#pragma once

#include "trayicon/Component.h"
#include "trayicon/Icon.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

namespace zorvik {

using HWND = std::uint32_t;

// Requests to the notification area.
inline constexpr std::uint32_t NIM_ADD = 0;
inline constexpr std::uint32_t NIM_MODIFY = 1;
inline constexpr std::uint32_t NIM_DELETE = 2;

// Which fields of the record count.
inline constexpr std::uint32_t NIF_MESSAGE = 1;
inline constexpr std::uint32_t NIF_ICON = 2;
inline constexpr std::uint32_t NIF_TIP = 4;

// Window messages the hidden window hears.
inline constexpr std::uint32_t WM_QUERYENDSESSION = 17;
inline constexpr std::uint32_t WM_ENDSESSION = 22;
inline constexpr std::uint32_t WM_USER = 1024;
inline constexpr std::uint32_t TrayCallbackMessage = WM_USER + 1;

// Mouse messages, carried in the callback message's LParam.
inline constexpr std::uint32_t WM_MOUSEMOVE = 512;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 513;
inline constexpr std::uint32_t WM_LBUTTONUP = 514;
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 515;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 516;
inline constexpr std::uint32_t WM_RBUTTONUP = 517;
inline constexpr std::uint32_t WM_RBUTTONDBLCLK = 518;
inline constexpr std::uint32_t WM_MBUTTONDOWN = 519;
inline constexpr std::uint32_t WM_MBUTTONUP = 520;
inline constexpr std::uint32_t WM_MBUTTONDBLCLK = 521;

// Taskbar window show commands.
inline constexpr std::int32_t SW_HIDE = 0;
inline constexpr std::int32_t SW_RESTORE = 9;

// Keys asked of GetKeyState.
inline constexpr std::int32_t VK_SHIFT = 16;
inline constexpr std::int32_t VK_CONTROL = 17;
inline constexpr std::int32_t VK_MENU = 18;

// The record sent with every request, in its 88-byte form.
struct TNotifyIconData {
    std::uint32_t cbSize;
    HWND hWnd;
    std::uint32_t uID;
    std::uint32_t uFlags;
    std::uint32_t uCallbackMessage;
    HICON hIcon;
    char szTip[64]; // at most 63 bytes of UTF-8, then a zero byte
};
static_assert(sizeof(TNotifyIconData) == 88);

// One window message; Result goes back to the sender.
struct TMessage {
    std::uint32_t Msg;
    std::uint32_t WParam;
    std::uint32_t LParam;
    std::int32_t Result;
};

struct TPoint {
    std::int32_t X;
    std::int32_t Y;
};

// An event slot: unbound, or bound to a handler of some object (Data names
// that object so that an owner can tell whether the slot is still its own).
template <class... Args> struct TEvent {
    std::function<void(Args...)> Code;
    const void* Data = nullptr;

    TEvent() = default;
    template <class F>
    TEvent(F&& code, const void* data = nullptr) : Code(std::forward<F>(code)), Data(data) {}

    bool Assigned() const { return static_cast<bool>(Code); }
    void operator()(Args... args) const {
        if (Code) Code(args...);
    }
};

// A set of keys and buttons held, one bit each.
enum class TShiftMember : std::uint8_t {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32
};

class TShiftState {
public:
    constexpr TShiftState() = default;
    constexpr TShiftState(std::initializer_list<TShiftMember> members) {
        for (TShiftMember m : members)
            Include(m);
    }
    constexpr void Include(TShiftMember m) {
        FBits = static_cast<std::uint8_t>(FBits | static_cast<std::uint8_t>(m));
    }
    constexpr bool Contains(TShiftMember m) const {
        return (FBits & static_cast<std::uint8_t>(m)) != 0;
    }
    constexpr std::uint8_t Bits() const { return FBits; }
    constexpr bool operator==(const TShiftState&) const = default;

private:
    std::uint8_t FBits = 0;
};

enum class TMouseButton : std::uint8_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

using TNotifyEvent = TEvent<TObject*>;
using TMouseMoveEvent = TEvent<TObject*, TShiftState, std::int32_t, std::int32_t>;
using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, std::int32_t, std::int32_t>;

// A popup menu that can be shown at a screen point.
class TPopupMenu {
public:
    virtual ~TPopupMenu() = default;
    virtual void Popup(std::int32_t X, std::int32_t Y) = 0;
};

class TNotificationArea {
public:
    virtual ~TNotificationArea() = default;

    // NIM_ADD answers true on success; the answers to NIM_MODIFY and
    // NIM_DELETE are not looked at.
    virtual bool ShellNotifyIcon(std::uint32_t Message, const TNotifyIconData& Data) = 0;

    // A hidden window whose every message reaches Handler; its handle never 0.
    virtual HWND AllocateHWnd(std::function<void(TMessage&)> Handler) = 0;
    virtual void DeallocateHWnd(HWND Wnd) = 0;

    // The application's taskbar window: SW_HIDE or SW_RESTORE; is it shown.
    virtual void ShowTaskbarWindow(std::int32_t CmdShow) = 0;
    virtual bool IsTaskbarWindowVisible() = 0;

    // Screen position of the pointer; a key's state, negative while held.
    virtual TPoint GetCursorPos() = 0;
    virtual std::int16_t GetKeyState(std::int32_t VirtKey) = 0;

    // The application object.
    virtual std::string ApplicationTitle() = 0;
    virtual const TIcon& ApplicationIcon() = 0;
    virtual TNotifyEvent& ApplicationOnMinimize() = 0;
    virtual TNotifyEvent& ApplicationOnRestore() = 0;
};

} // namespace zorvik
