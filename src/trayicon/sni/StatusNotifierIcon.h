// TStatusNotifierIcon: our icon as a StatusNotifierItem, through Qt's
// QSystemTrayIcon, with the menu the host draws itself (exported over
// com.canonical.dbusmenu) and the host's coarse activations turned into the
// mouse messages the tray icon component expects.
#pragma once

#include "trayicon/linux/ClickSequence.h"

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace zorvik {

class TStatusNotifierIcon : public QObject {
    Q_OBJECT
public:
    TStatusNotifierIcon(const QIcon& Icon, const QString& Tip, QObject* Parent);
    ~TStatusNotifierIcon() override;

    void SetIcon(const QIcon& Icon);
    void SetTip(const QString& Tip);
    // The host gets a menu of its own holding the tray menu's entries: each
    // icon's D-Bus menu lives and goes with it, and the tray menu itself
    // stays an ordinary menu for the XEmbed tray.
    void SetMenu(QMenu* TrayMenu);
    // Off the screen at once (the object may go later).
    void Withdraw();

signals:
    // SNI passes no pointer or keys: they are taken as they are at the click.
    void MouseMessage(std::uint32_t Message, QPoint GlobalPos, Qt::KeyboardModifiers Modifiers);

private:
    // Declared first, so that the icon that exports it goes before it.
    std::unique_ptr<QMenu> hostMenu_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    TClickSequence clicks_;
};

} // namespace zorvik
