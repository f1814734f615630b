// The Linux notification area as the tray icon component sees it: its
// requests handed to the tray driver, hidden windows and their messages, the
// taskbar window, pointer and keys, the application object's events and the
// end of a session.
#include "trayicon/linux/QtNotificationArea.h"

#include "trayicon/linux/TrayDriver.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>

#include <algorithm>

namespace zorvik {

TQtNotificationArea::TQtNotificationArea(TTrayApplicationLink Link, QObject* Parent,
                                         TStatusNotifierWatch* Watch)
    : QObject(Parent), link_(std::move(Link)) {
    applicationIcon_.SetImage(std::make_shared<TQtIconImage>(link_.Icon()));
    driver_ = new TTrayDriver(link_.TaskbarWindow, Watch, this);
    connect(driver_, &TTrayDriver::MouseMessage, this, &TQtNotificationArea::Deliver);
    connect(driver_, &TTrayDriver::IconShownChanged, this, &TQtNotificationArea::IconShownChanged);
    // The application may outlive this area, or be handed to a newer one:
    // what is bound there does nothing once this area is gone.
    const std::weak_ptr<bool> alive = alive_;
    // The application raises these through its dispatcher already.
    link_.SetOnMinimize([this, alive] {
        if (alive.lock()) onMinimize_(nullptr);
    });
    link_.SetOnRestore([this, alive] {
        // Our own SW_RESTORE un-minimizes the window too: that is the
        // component restoring, not the user, and raises nothing more.
        if (alive.lock() && !driver_->Restoring()) onRestore_(nullptr);
    });

    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            &TQtNotificationArea::SessionEnding);
    connect(qGuiApp, &QGuiApplication::aboutToQuit, this, [this] {
        driver_->Ending();
        if (sessionEnding_) SessionEnded();
    });
}

void TQtNotificationArea::SessionEnding() {
    sessionEnding_ = true;
    Broadcast(WM_QUERYENDSESSION, 0);
}

void TQtNotificationArea::SessionEnded() {
    Broadcast(WM_ENDSESSION, 1);
}

void TQtNotificationArea::Broadcast(std::uint32_t Msg, std::uint32_t WParam) {
    // A handler may release windows: walk a copy of the list.
    std::vector<HWND> windows;
    for (const auto& [wnd, handler] : windows_)
        windows.push_back(wnd);
    for (HWND wnd : windows)
        SendMessage(wnd, Msg, WParam, 0);
}

TQtNotificationArea::~TQtNotificationArea() {
    driver_->Ending();
}

QString TQtNotificationArea::Tip(const TNotifyIconData& Data) {
    return (Data.uFlags & NIF_TIP) ? QString::fromUtf8(Data.szTip) : QString();
}

bool TQtNotificationArea::ShellNotifyIcon(std::uint32_t Message, const TNotifyIconData& Data) {
    const TKey key{Data.hWnd, Data.uID};
    auto it = entries_.find(key);
    switch (Message) {
    case NIM_ADD: {
        if (it != entries_.end()) return false;
        TEntry& entry = entries_[key];
        entry.Data = Data;
        entry.Icon = nextIcon_++;
        driver_->AddIcon(entry.Icon, TQtIconImage::FromHandle(Data.hIcon), Tip(Data));
        return true;
    }
    case NIM_MODIFY:
        if (it == entries_.end()) return false;
        it->second.Data = Data;
        driver_->ChangeIcon(it->second.Icon, TQtIconImage::FromHandle(Data.hIcon), Tip(Data));
        return true;
    case NIM_DELETE: {
        if (it == entries_.end()) return false;
        const std::uint32_t icon = it->second.Icon;
        entries_.erase(it);
        driver_->RemoveIcon(icon);
        return true;
    }
    default:
        return false;
    }
}

bool TQtNotificationArea::IconShown() {
    return driver_->IconShown();
}

void TQtNotificationArea::SetTrayMenu(QMenu* Menu) {
    driver_->SetMenu(Menu);
}

HWND TQtNotificationArea::AllocateHWnd(std::function<void(TMessage&)> Handler) {
    const HWND wnd = nextWindow_++;
    windows_[wnd] = std::move(Handler);
    return wnd;
}

void TQtNotificationArea::DeallocateHWnd(HWND Wnd) {
    windows_.erase(Wnd);
}

std::int32_t TQtNotificationArea::SendMessage(HWND Wnd, std::uint32_t Msg, std::uint32_t WParam,
                                              std::uint32_t LParam) {
    TMessage m{Msg, WParam, LParam, 0};
    auto it = windows_.find(Wnd);
    if (it != windows_.end()) {
        // Copied: the handler may release its own window.
        auto handler = it->second;
        link_.Run([&] { handler(m); });
    }
    return m.Result;
}

void TQtNotificationArea::Deliver(std::uint32_t Icon, std::uint32_t Message, QPoint GlobalPos,
                                  Qt::KeyboardModifiers Modifiers) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [Icon](const auto& entry) { return entry.second.Icon == Icon; });
    if (it == entries_.end()) return;
    const TNotifyIconData data = it->second.Data;
    if (!(data.uFlags & NIF_MESSAGE)) return;
    currentInput_.emplace(GlobalPos, Modifiers);
    SendMessage(data.hWnd, data.uCallbackMessage, data.uID, Message);
    currentInput_.reset();
}

void TQtNotificationArea::ShowTaskbarWindow(std::int32_t CmdShow) {
    if (CmdShow == SW_HIDE)
        driver_->HideWindow();
    else if (CmdShow == SW_RESTORE)
        driver_->RestoreWindow();
}

bool TQtNotificationArea::IsTaskbarWindowVisible() {
    QWidget* w = link_.TaskbarWindow();
    return w && w->isVisible();
}

TPoint TQtNotificationArea::GetCursorPos() {
    const QPoint p = currentInput_ ? currentInput_->first : QCursor::pos();
    return {p.x(), p.y()};
}

std::int16_t TQtNotificationArea::GetKeyState(std::int32_t VirtKey) {
    const Qt::KeyboardModifiers mods =
        currentInput_ ? currentInput_->second : QGuiApplication::queryKeyboardModifiers();
    Qt::KeyboardModifier wanted;
    switch (VirtKey) {
    case VK_SHIFT:
        wanted = Qt::ShiftModifier;
        break;
    case VK_CONTROL:
        wanted = Qt::ControlModifier;
        break;
    case VK_MENU:
        wanted = Qt::AltModifier;
        break;
    default:
        return 0;
    }
    // Held keys read negative, as the component expects.
    return (mods & wanted) ? std::int16_t{-128} : std::int16_t{0};
}

std::string TQtNotificationArea::ApplicationTitle() {
    return link_.Title().toStdString();
}

} // namespace zorvik
