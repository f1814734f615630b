// Qt forms of the component's icon image and popup menu, and what the
// notification-area service needs of the application object.
#pragma once

#include "trayicon/Icon.h"
#include "trayicon/NotificationArea.h"

#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace zorvik {

class TQtIconImage : public TIconImage {
public:
    explicit TQtIconImage(QIcon Icon) : icon_(std::move(Icon)) {}
    const QIcon& Icon() const { return icon_; }

    // The picture behind a handle, or an empty icon.
    static QIcon FromHandle(HICON Handle) {
        auto* image = dynamic_cast<TQtIconImage*>(TIconImage::FromHandle(Handle));
        return image ? image->Icon() : QIcon();
    }

private:
    QIcon icon_;
};

// Holds the menu by a guarded pointer: a menu Qt has deleted is not shown.
class TQtPopupMenu : public TPopupMenu {
public:
    explicit TQtPopupMenu(QMenu* Menu) : menu_(Menu) {}
    void Popup(std::int32_t X, std::int32_t Y) override {
        if (menu_) menu_->popup(QPoint(X, Y));
    }

private:
    QPointer<QMenu> menu_;
};

// The application object as the notification area reaches it. The program
// fills this from its application object; keeping it a set of functions lets
// the tray layer build without the widgets above it.
struct TTrayApplicationLink {
    std::function<QString()> Title;
    std::function<QIcon()> Icon;
    std::function<QWidget*()> TaskbarWindow;
    // Bind the application's minimize / restore event to a handler; the
    // application raises it through its own command dispatcher (Run).
    std::function<void(std::function<void()>)> SetOnMinimize;
    std::function<void(std::function<void()>)> SetOnRestore;
    // The command dispatcher: runs program logic and reports its errors.
    std::function<void(const std::function<void()>&)> Run;
};

} // namespace zorvik
