// A StatusNotifierItem through QSystemTrayIcon, its menu and its clicks.
#include "trayicon/sni/StatusNotifierIcon.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMenu>
#include <QSystemTrayIcon>

namespace zorvik {

namespace {
// Milliseconds on a clock that never goes back, for telling double clicks.
std::uint32_t Now() {
    // Starts on the first call, which returns about 0; the 32-bit result wraps after some 49.7
    // days.
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return static_cast<std::uint32_t>(clock.elapsed());
}
} // namespace

// The icon has both a QObject parent and a unique_ptr: the member is destroyed first and leaves
// the parent's child list, so it is deleted once.
TStatusNotifierIcon::TStatusNotifierIcon(const QIcon& Icon, const QString& Tip, QObject* Parent)
    : QObject(Parent), icon_(std::make_unique<QSystemTrayIcon>(this)) {
    connect(icon_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Clamped before the cast, since -1 would become 4294967295 and make the interval
                // almost endless.
                const auto interval =
                    static_cast<std::uint32_t>(std::max(0, QApplication::doubleClickInterval()));
                std::vector<std::uint32_t> messages;
                switch (reason) {
                case QSystemTrayIcon::Trigger:
                    messages = clicks_.Click(TMouseButton::mbLeft, Now(), interval);
                    break;
                case QSystemTrayIcon::DoubleClick:
                    // Takes no interval: the host has already decided that this is a double click.
                    messages = clicks_.DoubleClick(TMouseButton::mbLeft, Now());
                    break;
                case QSystemTrayIcon::Context:
                    messages = clicks_.Click(TMouseButton::mbRight, Now(), interval);
                    break;
                case QSystemTrayIcon::MiddleClick:
                    messages = clicks_.Click(TMouseButton::mbMiddle, Now(), interval);
                    break;
                default: // Scroll and the rest are bound to nothing
                    return;
                }
                // Read once before the loop, so that all messages of one activation carry the same
                // position and modifiers.
                const QPoint pos = QCursor::pos();
                const auto mods = QGuiApplication::queryKeyboardModifiers();
                for (std::uint32_t message : messages)
                    emit MouseMessage(message, pos, mods);
            });
    SetIcon(Icon);
    SetTip(Tip);
    icon_->show();
}

// Defined here because the unique_ptr members need the complete QMenu and QSystemTrayIcon, which
// the header only forward-declares.
TStatusNotifierIcon::~TStatusNotifierIcon() = default;

void TStatusNotifierIcon::SetIcon(const QIcon& Icon) {
    icon_->setIcon(Icon);
}

void TStatusNotifierIcon::SetTip(const QString& Tip) {
    icon_->setToolTip(Tip);
}

void TStatusNotifierIcon::SetMenu(QMenu* TrayMenu) {
    // Null leaves the menu set earlier in place.
    if (!TrayMenu) return;
    if (!hostMenu_) hostMenu_ = std::make_unique<QMenu>();
    // Removing only detaches the actions, which the tray menu still shares; actions() returns a
    // list of its own, so the loop may change the menu.
    for (QAction* action : hostMenu_->actions())
        hostMenu_->removeAction(action);
    // Copies the list as it is now: entries added to the tray menu later need another SetMenu
    // call.
    hostMenu_->addActions(TrayMenu->actions());
    icon_->setContextMenu(hostMenu_.get());
}

void TStatusNotifierIcon::Withdraw() {
    icon_->hide();
    if (hostMenu_) hostMenu_->hide();
}

} // namespace zorvik
