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
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return static_cast<std::uint32_t>(clock.elapsed());
}
} // namespace

TStatusNotifierIcon::TStatusNotifierIcon(const QIcon& Icon, const QString& Tip, QObject* Parent)
    : QObject(Parent), FIcon(std::make_unique<QSystemTrayIcon>(this)) {
    connect(FIcon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                const auto interval =
                    static_cast<std::uint32_t>(std::max(0, QApplication::doubleClickInterval()));
                std::vector<std::uint32_t> messages;
                switch (reason) {
                case QSystemTrayIcon::Trigger:
                    messages = FClicks.Click(TMouseButton::mbLeft, Now(), interval);
                    break;
                case QSystemTrayIcon::DoubleClick:
                    messages = FClicks.DoubleClick(TMouseButton::mbLeft, Now());
                    break;
                case QSystemTrayIcon::Context:
                    messages = FClicks.Click(TMouseButton::mbRight, Now(), interval);
                    break;
                case QSystemTrayIcon::MiddleClick:
                    messages = FClicks.Click(TMouseButton::mbMiddle, Now(), interval);
                    break;
                default: // Scroll and the rest are bound to nothing
                    return;
                }
                const QPoint pos = QCursor::pos();
                const auto mods = QGuiApplication::queryKeyboardModifiers();
                for (std::uint32_t message : messages)
                    emit MouseMessage(message, pos, mods);
            });
    SetIcon(Icon);
    SetTip(Tip);
    FIcon->show();
}

TStatusNotifierIcon::~TStatusNotifierIcon() = default;

void TStatusNotifierIcon::SetIcon(const QIcon& Icon) {
    FIcon->setIcon(Icon);
}

void TStatusNotifierIcon::SetTip(const QString& Tip) {
    FIcon->setToolTip(Tip);
}

void TStatusNotifierIcon::SetMenu(QMenu* TrayMenu) {
    if (!TrayMenu) return;
    if (!FHostMenu) FHostMenu = std::make_unique<QMenu>();
    for (QAction* action : FHostMenu->actions())
        FHostMenu->removeAction(action);
    FHostMenu->addActions(TrayMenu->actions());
    FIcon->setContextMenu(FHostMenu.get());
}

void TStatusNotifierIcon::Withdraw() {
    FIcon->hide();
    if (FHostMenu) FHostMenu->hide();
}

} // namespace zorvik
