// The tray icon component: registration, tip and icon updates, the mouse
// notifications and the minimize/restore round.
#include "trayicon/TrayIcon.h"

#include "base/Errors.h"

#include <algorithm>
#include <cstring>

namespace zorvik::TrayIcon {

namespace {

// Copies Text into the tip: at most 63 bytes and a zero byte. A cut that would
// split a UTF-8 character moves back to that character's first byte, so the
// tip never ends in half a character.
void CopyTip(char (&Tip)[64], const std::string& Text) {
    // Tip is a reference to the array, not a pointer, so sizeof gives 64 and n is at most 63.
    std::size_t n = std::min(Text.size(), sizeof Tip - 1);
    // Text[n] is the first byte left out; if it is a continuation byte (10xxxxxx), the cut lies
    // inside a character. With 62 ASCII letters and one three-byte character, n starts at 63,
    // Text[63] is a continuation byte, n drops to 62 where the character begins, and only the
    // letters are copied.
    if (n < Text.size())
        while (n > 0 && (static_cast<unsigned char>(Text[n]) & 0xC0) == 0x80)
            --n;
    // Clearing the whole array supplies the closing zero and wipes what a longer earlier tip left
    // behind.
    std::memset(Tip, 0, sizeof Tip);
    std::memcpy(Tip, Text.data(), n);
}

void Include(TShiftState& Shift, TNotificationArea& Area, std::int32_t Key, TShiftMember Member) {
    if (Area.GetKeyState(Key) < 0) Shift.Include(Member);
}

} // namespace

TShiftState CurrentKeyShift(TNotificationArea& Area) {
    TShiftState shift;
    Include(shift, Area, VK_SHIFT, TShiftMember::ssShift);
    Include(shift, Area, VK_CONTROL, TShiftMember::ssCtrl);
    Include(shift, Area, VK_MENU, TShiftMember::ssAlt);
    return shift;
}

TTrayIcon::TTrayIcon(TComponent* AOwner, TNotificationArea& Area)
    : TComponent(AOwner), FArea(Area), FIcon(std::make_unique<TIcon>()) {
    // The component shares the application's image but has a TIcon of its own, so ChangeIcon later
    // leaves the application's icon alone.
    FIcon->Assign(&FArea.ApplicationIcon());
    // The base constructor has already taken the designing state from the owner. A component being
    // designed gets no window, no entry and no hold on the application's events.
    if (Designing()) return;

    FTrayData = {};
    FTrayData.cbSize = sizeof FTrayData;
    // The handler is called through the virtual table, so a derived class's
    // HandleTrayMessage receives the messages.
    FTrayData.hWnd = FArea.AllocateHWnd([this](TMessage& Msg) { HandleTrayMessage(Msg); });
    FTrayData.hIcon = FIcon->Handle();
    const std::string title = FArea.ApplicationTitle();
    CopyTip(FTrayData.szTip, title);
    // An empty title leaves NIF_TIP out. The title goes into the record only; FHint is not set
    // from it.
    FTrayData.uFlags = NIF_MESSAGE | NIF_ICON | (title.empty() ? 0 : NIF_TIP);
    FTrayData.uCallbackMessage = TrayCallbackMessage;

    if (!FArea.ShellNotifyIcon(NIM_ADD, FTrayData)) {
        // The destructor does not run for an object whose constructor throws, so the window is
        // given back here. The slots are not yet bound to this object and stay untouched.
        ReleaseResources();
        throw EOutOfResources(SOutOfResources);
    }

    // Only now: a refused icon leaves the application's events as they were.
    FArea.ApplicationOnMinimize() =
        TNotifyEvent([this](TObject* Sender) { ApplicationMinimized(Sender); }, this);
    FArea.ApplicationOnRestore() =
        TNotifyEvent([this](TObject* Sender) { ApplicationRestored(Sender); }, this);
}

TTrayIcon::~TTrayIcon() {
    ReleaseResources();
}

// Shared by the destructor and the failed constructor. The entry is deleted before the window it
// names, while FTrayData still holds that window's handle.
void TTrayIcon::ReleaseResources() {
    FIcon.reset();
    if (Designing()) return;
    FArea.ShellNotifyIcon(NIM_DELETE, FTrayData);
    FArea.DeallocateHWnd(FTrayData.hWnd);
    // Data names the object that bound the slot. If another object, such as a second tray icon,
    // has bound it since, the slot is no longer ours and is left as it is.
    for (TNotifyEvent* slot : {&FArea.ApplicationOnMinimize(), &FArea.ApplicationOnRestore()})
        if (slot->Data == this) *slot = TNotifyEvent();
}

// FHint keeps the full text while the tip may be cut, so the comparison sees a change even beyond
// the 63rd byte.
void TTrayIcon::ChangeHint(const std::string& Value) {
    if (Value == FHint) return;
    FHint = Value;
    CopyTip(FTrayData.szTip, Value);
    if (Value.empty())
        FTrayData.uFlags &= ~NIF_TIP;
    else
        FTrayData.uFlags |= NIF_TIP;
    UpdateTrayEntry();
}

// The image is shared, not the TIcon: assigning another image to Value later does not reach this
// component. An empty icon puts handle 0 in the record.
void TTrayIcon::ChangeIcon(TIcon* Value) {
    if (Value == nullptr || Value == FIcon.get()) return;
    FIcon->Assign(Value);
    FTrayData.hIcon = FIcon->Handle();
    UpdateTrayEntry();
}

// The menu appears only while the taskbar window is hidden. Locking the pointer keeps the menu
// alive until Popup returns, and a menu already freed is simply not shown.
void TTrayIcon::PopupAtCursor() {
    std::shared_ptr<TPopupMenu> menu = FPopupMenu.lock();
    if (!menu) return;
    if (FArea.IsTaskbarWindowVisible()) return;
    const TPoint p = FArea.GetCursorPos();
    menu->Popup(p.X, p.Y);
}

void TTrayIcon::FireClick() {
    OnClick(this);
}

void TTrayIcon::FireDblClick() {
    OnDblClick(this);
}

// Takes away the entry only; the window and icon stay until ReleaseResources, whose second
// NIM_DELETE does no harm because its answer is not looked at.
void TTrayIcon::RemoveTrayEntry() {
    FArea.ShellNotifyIcon(NIM_DELETE, FTrayData);
}

void TTrayIcon::FireMouseMove(TShiftState Shift, std::int32_t X, std::int32_t Y) {
    OnMouseMove(this, Shift, X, Y);
}

void TTrayIcon::FireMouseDown(TMouseButton Button, TShiftState Shift, std::int32_t X,
                              std::int32_t Y) {
    OnMouseDown(this, Button, Shift, X, Y);
}

void TTrayIcon::FireMouseUp(TMouseButton Button, TShiftState Shift, std::int32_t X,
                            std::int32_t Y) {
    OnMouseUp(this, Button, Shift, X, Y);
}

void TTrayIcon::HandleTrayMessage(TMessage& Msg) {
    Msg.Result = 0;
    switch (Msg.Msg) {
    case WM_QUERYENDSESSION:
        // A zero here would refuse the end of the session.
        Msg.Result = 1;
        break;
    case WM_ENDSESSION:
        // WParam is zero when the session's end was called off, and then the entry must stay.
        if (Msg.WParam != 0) RemoveTrayEntry();
        break;
    case TrayCallbackMessage:
        HandleCallback(Msg.LParam);
        break;
    default:
        break;
    }
}

void TTrayIcon::HandleCallback(std::uint32_t MouseMessage) {
    // A double click reads neither keys nor pointer; every other mouse message
    // reads the keys, then the pointer, before its events.
    TMouseButton button = TMouseButton::mbLeft;
    TShiftMember member = TShiftMember::ssLeft;
    switch (MouseMessage) {
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        FireDblClick();
        return;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        button = TMouseButton::mbRight;
        member = TShiftMember::ssRight;
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        button = TMouseButton::mbMiddle;
        member = TShiftMember::ssMiddle;
        break;
    default:
        return;
    }

    TShiftState shift = CurrentKeyShift(FArea);
    // The button itself counts as held, on its release too: a right press with Ctrl down gives
    // ssCtrl (4) and ssRight (16), bits 20. A move names no button.
    if (MouseMessage != WM_MOUSEMOVE) shift.Include(member);
    const TPoint p = FArea.GetCursorPos();

    switch (MouseMessage) {
    case WM_MOUSEMOVE:
        FireMouseMove(shift, p.X, p.Y);
        break;
    case WM_LBUTTONDOWN:
        FireMouseDown(button, shift, p.X, p.Y);
        FClickPending = true;
        break;
    case WM_LBUTTONUP:
        // A click needs a press first. In a double click the messages are press, release, double
        // click, release: the first release fires the click, and the last finds nothing pending
        // and fires only the mouse-up event. The flag is cleared before the handler runs.
        if (FClickPending) {
            FClickPending = false;
            FireClick();
        }
        FireMouseUp(button, shift, p.X, p.Y);
        break;
    case WM_RBUTTONDOWN:
        FireMouseDown(button, shift, p.X, p.Y);
        // The menu comes on the press, after the mouse-down handler, and reads the pointer again,
        // so it opens where the pointer is by then.
        PopupAtCursor();
        break;
    case WM_MBUTTONDOWN:
        FireMouseDown(button, shift, p.X, p.Y);
        break;
    default: // the right and middle releases
        FireMouseUp(button, shift, p.X, p.Y);
        break;
    }
}

void TTrayIcon::UpdateTrayEntry() {
    // In the designing state the record still takes the new hint or icon, but there is no entry to
    // update.
    if (!Designing()) FArea.ShellNotifyIcon(NIM_MODIFY, FTrayData);
}

// The window is hidden before the event fires, so a handler already finds it gone from the
// taskbar.
void TTrayIcon::MinimizeToTray() {
    FArea.ShowTaskbarWindow(SW_HIDE);
    OnMinimize(this);
}

void TTrayIcon::RestoreFromTray() {
    FArea.ShowTaskbarWindow(SW_RESTORE);
    OnRestore(this);
}

// The application's sender is dropped: OnMinimize handlers get this component instead.
void TTrayIcon::ApplicationMinimized(TObject*) {
    MinimizeToTray();
}

void TTrayIcon::ApplicationRestored(TObject*) {
    RestoreFromTray();
}

} // namespace zorvik::TrayIcon
