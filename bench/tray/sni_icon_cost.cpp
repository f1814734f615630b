// sni_icon_cost: how long the GUI thread waits on the session bus while Qt
// makes a StatusNotifierItem (QSystemTrayIcon shown through D-Bus), the
// first one of a process and the next. Qt 6.4 asks the bus synchronously
// there (whether a watcher is registered, the icon's own connection and
// name); run on a bus slowed by a known delay per message, the extra time
// over a quick bus, divided by that delay, counts the round trips.
// Prints: "first <ms> second <ms>".
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <cstdio>
#include <memory>

namespace {
double Show(std::unique_ptr<QSystemTrayIcon>& Icon) {
    QPixmap picture(22, 22);
    picture.fill(Qt::blue);
    QElapsedTimer clock;
    clock.start();
    Icon = std::make_unique<QSystemTrayIcon>(QIcon(picture));
    Icon->setToolTip(QStringLiteral("Zorvik"));
    Icon->show();
    return double(clock.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::unique_ptr<QSystemTrayIcon> first, second;
    const double a = Show(first);
    const double b = Show(second);
    std::printf("first %.1f second %.1f\n", a, b);
    return 0;
}
