// TfrmMain's tray binding: the notification-area icon TrayIcon1 and its link
// to the application object's title, icon, taskbar window and minimize and
// restore events.
#include "TfrmMain.h"

#include "Application.h"
#include "QtNotificationArea.h"
#include "TrayIcon.h"

namespace zorvik::ConvTbl1 {

// The notification-area icon, TrayIcon1, is created here: after the main
// menu and before the popup menu it shows, as the window's design orders its
// components. A refused icon (EOutOfResources) leaves the window's creation.
void TfrmMain::CreateTrayIcon() {
    TApplication& app = Application();
    TTrayApplicationLink link;
    link.Title = [&app] { return app.Title(); };
    link.Icon = [&app] { return app.Icon(); };
    link.TaskbarWindow = [&app] { return app.TaskbarWindow(); };
    link.SetOnMinimize = [&app](std::function<void()> handler) {
        app.OnMinimize = std::move(handler);
    };
    link.SetOnRestore = [&app](std::function<void()> handler) {
        app.OnRestore = std::move(handler);
    };
    link.Run = [&app](const std::function<void()>& handler) { app.Run(handler); };
    notificationArea_ = std::make_unique<TQtNotificationArea>(std::move(link));
    trayIcon_ = std::make_unique<TrayIcon::TTrayIcon>(nullptr, *notificationArea_);
    TrayIcon1 = trayIcon_.get();

    TrayIcon1->SetHint("Press Mouse Right Button");
    // The icon's own stored picture goes straight into its icon object, so
    // the tray goes on showing the program's icon.
    TrayIcon1->Icon()->SetImage(
        std::make_shared<TQtIconImage>(QIcon(QStringLiteral(":/zorvik/trayicon1.svg"))));
}

// The component removes its icon as it is destroyed.
void TfrmMain::RemoveTrayIcon() {
    TrayIcon1 = nullptr;
    trayIcon_.reset();
}

} // namespace zorvik::ConvTbl1
