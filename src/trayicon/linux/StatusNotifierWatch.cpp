// Watching the session bus for a StatusNotifierItem watcher and host.
#include "StatusNotifierWatch.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QThread>
#include <QTimer>
#include <QVariantMap>

namespace zorvik {

namespace {
const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString WatcherInterface = QStringLiteral("org.kde.StatusNotifierWatcher");
// A watcher that does not answer within this long counts as none.
constexpr int CallTimeoutMs = 2000;
// Past this, an XEmbed tray is used without waiting any longer for the bus.
constexpr int SettleLimitMs = 3000;
} // namespace

TStatusNotifierWatch::TStatusNotifierWatch(QObject* Parent) : QObject(Parent) {}

TStatusNotifierWatch::~TStatusNotifierWatch() {
    if (FConnecting) {
        FConnecting->wait();
        delete FConnecting;
    }
}

void TStatusNotifierWatch::Start() {
    FConnecting = QThread::create([] { (void)QDBusConnection::sessionBus().isConnected(); });
    connect(FConnecting, &QThread::finished, this, &TStatusNotifierWatch::Watch);
    FConnecting->start();
    QTimer::singleShot(SettleLimitMs, this, [this] {
        if (!FSettled) SetState(true, FHostReady, FItemShown);
    });
}

void TStatusNotifierWatch::SetState(bool Settled, bool HostReady, bool ItemShown) {
    if (Settled == FSettled && HostReady == FHostReady && ItemShown == FItemShown) return;
    FSettled = Settled;
    FHostReady = HostReady;
    FItemShown = ItemShown;
    emit Changed();
}

void TStatusNotifierWatch::Watch() {
    // The thread has connected (or failed to): this no longer waits.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        SetState(true, false, false);
        return;
    }
    FBus = std::make_unique<QDBusConnection>(bus);
    auto* owner = new QDBusServiceWatcher(WatcherService, bus,
                                          QDBusServiceWatcher::WatchForOwnerChange, this);
    // A watcher that goes, or gives way to another, takes its host and the
    // items registered with it along: nothing counts until the new one is
    // read (so that icons are made afresh for it).
    connect(owner, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
        SetState(true, false, false);
        Refresh();
    });
    for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered",
                               "StatusNotifierItemRegistered", "StatusNotifierItemUnregistered"})
        bus.connect(QString(), WatcherPath, WatcherInterface, QLatin1String(signal), this,
                    SLOT(Refresh()));
    Refresh();
}

void TStatusNotifierWatch::Refresh() {
    if (!FBus) return;
    // Answers to an older question are dropped: only the newest counts.
    const std::uint64_t generation = ++FGeneration;
    QDBusMessage get = QDBusMessage::createMethodCall(
        WatcherService, WatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("GetAll"));
    get << WatcherInterface;
    auto* call = new QDBusPendingCallWatcher(FBus->asyncCall(get, CallTimeoutMs), this);
    connect(
        call, &QDBusPendingCallWatcher::finished, this,
        [this, generation](QDBusPendingCallWatcher* done) {
            done->deleteLater();
            if (generation != FGeneration) return;
            const QDBusPendingReply<QVariantMap> reply = *done;
            const QVariantMap properties = reply.isError() ? QVariantMap() : reply.value();
            if (!properties.value(QStringLiteral("IsStatusNotifierHostRegistered")).toBool()) {
                SetState(true, false, false);
                return;
            }
            FindOwnItem(
                generation,
                properties.value(QStringLiteral("RegisteredStatusNotifierItems")).toStringList());
        });
}

// An item is written as its bus name, or as the bus name and the object path
// ("service/path"); Qt registers its icons under a connection of their own,
// so they are told by the process that owns the bus name.
void TStatusNotifierWatch::FindOwnItem(std::uint64_t Generation, const QStringList& Items) {
    if (Items.isEmpty()) {
        SetState(true, true, false);
        return;
    }
    auto pending = std::make_shared<qsizetype>(Items.size());
    auto found = std::make_shared<bool>(false);
    const auto ownPid = static_cast<quint32>(QCoreApplication::applicationPid());
    for (const QString& item : Items) {
        QDBusMessage pid = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"));
        pid << item.section(QLatin1Char('/'), 0, 0);
        auto* call = new QDBusPendingCallWatcher(FBus->asyncCall(pid, CallTimeoutMs), this);
        connect(call, &QDBusPendingCallWatcher::finished, this,
                [this, Generation, pending, found, ownPid](QDBusPendingCallWatcher* done) {
                    done->deleteLater();
                    const QDBusPendingReply<quint32> reply = *done;
                    if (!reply.isError() && reply.value() == ownPid) *found = true;
                    if (--*pending == 0 && Generation == FGeneration) SetState(true, true, *found);
                });
    }
}

} // namespace zorvik
