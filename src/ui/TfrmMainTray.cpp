// TfrmMain's tray binding: the notification-area icon TrayIcon1 and its link
// to the application object's title, icon, taskbar window and minimize and
// restore events; and the window brought back for another start's request.
#include "ui/TfrmMain.h"

#include "app/Application.h"
#include "app/X11Activation.h"
#include "trayicon/TrayIcon.h"
#include "trayicon/linux/QtNotificationArea.h"

#include <QGuiApplication>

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
    // A click on an application's icon shows or raises its window on every
    // desktop today: the left button does what the menu's Restore does. The
    // component raises the click on the release of a press it saw, so the
    // second press of a double click (a double-click message) adds nothing.
    TrayIcon1->OnClick = [this](TObject*) { pmnuRestoreClick(); };
    // The icon's own stored picture goes straight into its icon object, so
    // the tray goes on showing the program's icon.
    TrayIcon1->Icon()->SetImage(
        std::make_shared<TQtIconImage>(QIcon(QStringLiteral(":/zorvik/trayicon1.svg"))));
}

// The tray menu's Restore brings the window back from wherever it is: the
// tray, a minimize, behind other windows. On Wayland a window may take the
// focus only with a token of the user's action (the launcher's, the
// search's); Qt spends the one in XDG_ACTIVATION_TOKEN on its next
// activation, which Restore asks for. On X11 the launcher's startup id
// carries the time of the user's action.
void TfrmMain::BringToFront(const QVariantMap& platformData) {
    // A launcher's startup id is a token too where the compositor made it.
    QString token = platformData.value(QStringLiteral("activation-token")).toString();
    if (token.isEmpty())
        token = platformData.value(QStringLiteral("desktop-startup-id")).toString();
    if (!token.isEmpty() && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    Application().Run([this] { pmnuRestoreClick(); });
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        ActivateForLaunch(*this,
                          platformData.value(QStringLiteral("desktop-startup-id")).toString());
    // A token is good once; one left unspent (a compositor without the
    // activation protocol) must not reach what the window starts later, the
    // calculator.
    qunsetenv("XDG_ACTIVATION_TOKEN");
}

// The component removes its icon as it is destroyed.
void TfrmMain::RemoveTrayIcon() {
    TrayIcon1 = nullptr;
    trayIcon_.reset();
}

} // namespace zorvik::ConvTbl1
