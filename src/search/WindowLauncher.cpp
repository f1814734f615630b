// WindowLauncher: the conversion handed to the running window over the bus.
#include "search/WindowLauncher.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <cstdio>

namespace zorvik::search {

namespace {

// The id serves as the bus name the call is sent to; the interface expects the path to be that id
// with slashes for dots.
constexpr char kApplicationId[] = ZORVIK_APP_ID;
constexpr char kApplicationPath[] = ZORVIK_APP_PATH;
constexpr char kInterface[] = "org.freedesktop.Application";
// Long enough for the bus to start the window (its splash second) on a busy
// machine; only the error message waits for it.
constexpr int kStartMs = 60000;

QString Option(const char* name, const std::string& value) {
    return QStringLiteral("--%1=%2").arg(QLatin1String(name), QString::fromStdString(value));
}

} // namespace

QStringList WindowArguments(const query::TQueryAnswer& answer) {
    // No conversion the window can show: the window as it starts.
    if (answer.Note || !answer.WindowShows) return {};
    QStringList arguments{Option("class", answer.ClassName), Option("from", answer.FromName),
                          Option("to", answer.ToName)};
    if (!answer.Value.empty()) arguments << Option("value", answer.Value);
    return arguments;
}

bool OpenWindow(const QStringList& arguments, std::function<void()> answered) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "zorvik-search: no session bus to reach the window on\n");
        // `answered` never runs after a false return, so the caller must not count this request as
        // waiting.
        return false;
    }
    QDBusMessage call;
    if (arguments.isEmpty()) {
        call = QDBusMessage::createMethodCall(kApplicationId, kApplicationPath, kInterface,
                                              QStringLiteral("Activate"));
        call << QVariantMap{};
    } else {
        call = QDBusMessage::createMethodCall(kApplicationId, kApplicationPath, kInterface,
                                              QStringLiteral("ActivateAction"));
        // The string list is wrapped as one QVariant: three options make one action parameter
        // holding three strings, not three parameters. The closing empty map is the platform data
        // both methods require.
        call << QStringLiteral("convert") << QVariantList{QVariant(arguments)} << QVariantMap{};
    }
    // The watcher reports through the event loop, so `answered` can't run before this function
    // returns; TSearchService::Hand relies on that when it raises its count after the call.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kStartMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [answered = std::move(answered)](QDBusPendingCallWatcher* done) {
                         if (done->isError())
                             std::fprintf(stderr, "zorvik-search: the window did not open: %s\n",
                                          qPrintable(done->error().message()));
                         // The watcher has no parent and frees itself, later because its own
                         // signal is still being delivered. A failure or timeout comes this way
                         // too, so `answered` runs once either way.
                         done->deleteLater();
                         answered();
                     });
    return true;
}

} // namespace zorvik::search
