// TrayIcon: TTrayIcon, the component that keeps one icon in the notification
// area for as long as it exists, turns the icon's mouse notifications into
// events, and takes over the application's minimize and restore so that a
// minimized program lives on as the icon alone.
#pragma once

#include "trayicon/Component.h"
#include "trayicon/Icon.h"
#include "trayicon/NotificationArea.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zorvik::TrayIcon {

// The keys held now (shift, ctrl, alt), no buttons.
TShiftState CurrentKeyShift(TNotificationArea& Area);

class TTrayIcon : public TComponent {
public:
    // Registers the icon with the application's icon and title as its tip.
    // Throws EOutOfResources when the notification area refuses it, after
    // taking apart what it had made; the application's events stay as they were.
    TTrayIcon(TComponent* AOwner, TNotificationArea& Area);
    // Removes the icon and gives the application's events back.
    ~TTrayIcon() override;

    const TNotifyIconData& TrayData() const { return FTrayData; }
    bool ClickPending() const { return FClickPending; }

    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value) { ChangeHint(Value); }
    // Always the component's own icon object.
    TIcon* Icon() const { return FIcon.get(); }
    void SetIcon(TIcon* Value) { ChangeIcon(Value); }
    // A guarded reference: a menu that has since been destroyed reads as none.
    std::shared_ptr<TPopupMenu> PopupMenu() const { return FPopupMenu.lock(); }
    void SetPopupMenu(std::weak_ptr<TPopupMenu> Value) { FPopupMenu = std::move(Value); }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnMinimize;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnRestore;

    virtual void ChangeHint(const std::string& Value);
    // A null Value is ignored: an icon with no picture would leave nothing to
    // click in the notification area.
    virtual void ChangeIcon(TIcon* Value);
    // Shows PopupMenu at the pointer, only while the taskbar window is hidden.
    virtual void PopupAtCursor();
    virtual void FireClick();
    virtual void FireDblClick();
    virtual void RemoveTrayEntry();
    virtual void FireMouseMove(TShiftState Shift, std::int32_t X, std::int32_t Y);
    virtual void FireMouseDown(TMouseButton Button, TShiftState Shift, std::int32_t X,
                               std::int32_t Y);
    virtual void FireMouseUp(TMouseButton Button, TShiftState Shift, std::int32_t X,
                             std::int32_t Y);
    // Every message of the hidden window comes here.
    virtual void HandleTrayMessage(TMessage& Msg);
    virtual void UpdateTrayEntry();
    virtual void MinimizeToTray();
    virtual void RestoreFromTray();

    void ApplicationMinimized(TObject* Sender);
    void ApplicationRestored(TObject* Sender);

protected:
    TNotificationArea& Area() const { return FArea; }

private:
    void HandleCallback(std::uint32_t MouseMessage);
    void ReleaseResources();

    TNotificationArea& FArea;
    TNotifyIconData FTrayData{};
    bool FClickPending = false;
    std::string FHint;
    std::unique_ptr<TIcon> FIcon;
    std::weak_ptr<TPopupMenu> FPopupMenu;
};

} // namespace zorvik::TrayIcon
