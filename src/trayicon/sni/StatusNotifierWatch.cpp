// Watching the session bus for a StatusNotifierItem watcher and host.
#include "trayicon/sni/StatusNotifierWatch.h"

#include "trayicon/sni/StatusNotifierItems.h"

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

#include <algorithm>

namespace zorvik {

namespace {
const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString WatcherInterface = QStringLiteral("org.kde.StatusNotifierWatcher");
// Plasma's watcher lives in kded5 and registers itself as a host: there,
// the panel that really shows items is plasmashell.
const QString KdedService = QStringLiteral("org.kde.kded5");
const QString PlasmaShellService = QStringLiteral("org.kde.plasmashell");
// A question unanswered this long is given up (what was known stays).
constexpr int CallTimeoutMs = 2000;
// Past this, an XEmbed tray is used without waiting any longer for the bus.
constexpr int SettleLimitMs = 3000;
// A question that got no real answer is asked again after this, twice as
// long each time it fails again, up to the last.
constexpr int AskAgainFirstMs = 500;
constexpr int AskAgainLastMs = 16000;

QDBusMessage BusCall(const QString& Method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                          QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), Method);
}
} // namespace

TStatusNotifierWatch::TStatusNotifierWatch(QObject* Parent) : QObject(Parent) {
    // Every signal delivered by the time the loop comes round to the timer
    // makes one question.
    refreshSoon_.setSingleShot(true);
    refreshSoon_.setInterval(0);
    connect(&refreshSoon_, &QTimer::timeout, this, &TStatusNotifierWatch::Refresh);
    askAgain_.setSingleShot(true);
    askAgain_.setInterval(AskAgainFirstMs);
    connect(&askAgain_, &QTimer::timeout, this, &TStatusNotifierWatch::Refresh);
}

TStatusNotifierWatch::~TStatusNotifierWatch() {
    if (connecting_) {
        connecting_->wait();
        delete connecting_;
    }
}

void TStatusNotifierWatch::Start() {
    connecting_ = QThread::create([] { (void)QDBusConnection::sessionBus().isConnected(); });
    connect(connecting_, &QThread::finished, this, &TStatusNotifierWatch::Watch);
    connecting_->start();
    QTimer::singleShot(SettleLimitMs, this, [this] {
        if (!settled_) SetState(true, hostReady_, itemShown_);
    });
}

void TStatusNotifierWatch::SetState(bool Settled, bool HostReady, bool ItemShown) {
    if (Settled == settled_ && HostReady == hostReady_ && ItemShown == itemShown_) return;
    settled_ = Settled;
    hostReady_ = HostReady;
    itemShown_ = ItemShown;
    emit Changed();
}

void TStatusNotifierWatch::Watch() {
    // The thread has connected (or failed to): this no longer waits.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        busFailed_ = true;
        settled_ = true;
        hostReady_ = itemShown_ = false;
        emit Changed();
        return;
    }
    bus_ = std::make_unique<QDBusConnection>(bus);
    auto* owner = new QDBusServiceWatcher(WatcherService, bus,
                                          QDBusServiceWatcher::WatchForOwnerChange, this);
    // A watcher that goes, or gives way to another, takes its host and the
    // items registered with it along: nothing counts until the new one is
    // read (so that icons are made afresh for it).
    connect(owner, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
        SetState(true, false, false);
        Refresh();
    });
    // Plasma's panel coming or going changes nothing the watcher says.
    auto* panel = new QDBusServiceWatcher(PlasmaShellService, bus,
                                          QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(panel, &QDBusServiceWatcher::serviceOwnerChanged, this, &TStatusNotifierWatch::Refresh);
    // Only the watcher's own signals count: the match names its bus name as
    // the sender, so the bus delivers no one else's (any program may emit
    // a signal of that name and path, and each one cost a GetAll). A burst
    // of them asks once: they only say "read the state again".
    for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered",
                               "StatusNotifierItemRegistered", "StatusNotifierItemUnregistered"})
        bus.connect(WatcherService, WatcherPath, WatcherInterface, QLatin1String(signal), this,
                    SLOT(RefreshSoon()));
    Refresh();
}

void TStatusNotifierWatch::RefreshSoon() {
    if (!refreshSoon_.isActive()) refreshSoon_.start();
}

void TStatusNotifierWatch::Refresh() {
    if (!bus_) return;
    refreshSoon_.stop();
    askAgain_.stop();
    // Answers to an older question are dropped: only the newest counts.
    const std::uint64_t generation = ++generation_;
    QDBusMessage get = QDBusMessage::createMethodCall(
        WatcherService, WatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("GetAll"));
    get << WatcherInterface;
    Ask(get, [this, generation](const QDBusMessage& reply) {
        if (generation != generation_) return;
        if (reply.type() == QDBusMessage::ErrorMessage)
            return Failed(generation, reply.errorName());
        const QVariantMap properties = QDBusPendingReply<QVariantMap>(reply).value();
        if (!properties.value(QStringLiteral("IsStatusNotifierHostRegistered")).toBool()) {
            Answer();
            SetState(true, false, false);
            emit Answered();
            return;
        }
        CheckPanel(
            generation,
            properties.value(QStringLiteral("RegisteredStatusNotifierItems")).toStringList());
    });
}

void TStatusNotifierWatch::CheckPanel(std::uint64_t Generation, const QStringList& Items) {
    const auto ownerOf = [](const QString& Name) {
        QDBusMessage call = BusCall(QStringLiteral("GetNameOwner"));
        call << Name;
        return call;
    };
    const auto owner = [](const QDBusMessage& Reply) {
        return Reply.type() == QDBusMessage::ErrorMessage
                   ? QString()
                   : QDBusPendingReply<QString>(Reply).value();
    };
    Ask(ownerOf(WatcherService), [=, this](const QDBusMessage& watcher) {
        if (Generation != generation_) return;
        Ask(ownerOf(KdedService), [=, this](const QDBusMessage& kded) {
            if (Generation != generation_) return;
            if (owner(kded).isEmpty() || owner(kded) != owner(watcher))
                return FindOwnItem(Generation, Items);
            // kded5's watcher: its host is itself; the panel is plasmashell.
            Ask(ownerOf(PlasmaShellService), [=, this](const QDBusMessage& panel) {
                if (Generation != generation_) return;
                if (!owner(panel).isEmpty()) return FindOwnItem(Generation, Items);
                Answer();
                SetState(true, false, false);
                emit Answered();
            });
        });
    });
}

void TStatusNotifierWatch::Ask(const QDBusMessage& Call,
                               std::function<void(const QDBusMessage&)> Then) {
    auto* call = new QDBusPendingCallWatcher(bus_->asyncCall(Call, CallTimeoutMs), this);
    connect(call, &QDBusPendingCallWatcher::finished, this,
            [Then = std::move(Then)](QDBusPendingCallWatcher* done) {
                done->deleteLater();
                Then(done->reply());
            });
}

void TStatusNotifierWatch::Failed(std::uint64_t Generation, const QString& ErrorName) {
    if (Generation != generation_) return;
    // No one owns the watcher's name: there is no host. Any other error (a
    // timeout, a bus too busy, a watcher that cannot answer just now) keeps
    // what was known.
    if (ErrorName == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        ErrorName == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
        Answer();
        SetState(true, false, false);
    } else {
        AskAgainLater();
    }
    emit Answered();
}

void TStatusNotifierWatch::AskAgainLater() {
    askAgain_.start();
    askAgain_.setInterval(std::min(askAgain_.interval() * 2, AskAgainLastMs));
}

void TStatusNotifierWatch::Answer() {
    askAgain_.stop();
    askAgain_.setInterval(AskAgainFirstMs);
}

void TStatusNotifierWatch::FindOwnItem(std::uint64_t Generation, const QStringList& Items) {
    if (Generation != generation_) return;
    std::vector<std::string> items;
    for (const QString& item : Items)
        items.push_back(item.toStdString());
    // Listed under our well-known names: no more questions needed.
    if (!ListsUniqueNames(items)) return Conclude(Generation, Items, {});
    // Qt 6.4 as Debian ships it registers each icon by the unique name of a
    // connection of its own, named after the icon; those are ours to read.
    const QStringList connections = OwnIconConnections();
    if (ListsOwn(Items, connections)) return Conclude(Generation, Items, connections);
    FindOwnNames(Generation, Items);
}

QStringList TStatusNotifierWatch::OwnIconConnections() const {
    // Qt numbers its tray icons from 1 in the order they are made, and each
    // one's connection goes with it: look a little past the icons made here.
    QStringList names;
    const QString prefix =
        QString::fromStdString(OwnItemNamePrefix(QCoreApplication::applicationPid()));
    for (int n = 1; n <= iconsMade_ + 8; ++n) {
        const QDBusConnection connection(prefix + QString::number(n));
        if (connection.isConnected()) names << connection.baseService();
    }
    return names;
}

// Older Qt registers each icon under a well-known name and hands the watcher
// that name, which GNOME lists by the unique name that owns it: learn which
// unique names own our well-known ones.
void TStatusNotifierWatch::FindOwnNames(std::uint64_t Generation, const QStringList& Items) {
    const QString prefix =
        QString::fromStdString(OwnItemNamePrefix(QCoreApplication::applicationPid()));
    Ask(BusCall(QStringLiteral("ListNames")), [=, this](const QDBusMessage& reply) {
        if (Generation != generation_) return;
        if (reply.type() == QDBusMessage::ErrorMessage) return KeepItemState();
        QStringList ours;
        for (const QString& name : QDBusPendingReply<QStringList>(reply).value())
            if (name.startsWith(prefix)) ours << name;
        if (ours.isEmpty()) return Conclude(Generation, Items, {});
        auto owners = std::make_shared<QStringList>(ours);
        auto pending = std::make_shared<qsizetype>(ours.size());
        auto failed = std::make_shared<bool>(false);
        for (const QString& name : ours) {
            QDBusMessage owner = BusCall(QStringLiteral("GetNameOwner"));
            owner << name;
            Ask(owner, [=, this](const QDBusMessage& answer) {
                if (answer.type() == QDBusMessage::ErrorMessage)
                    *failed = true;
                else
                    *owners << QDBusPendingReply<QString>(answer).value();
                if (--*pending > 0 || Generation != generation_) return;
                // An owner that could not be asked may be the one listed:
                // keep what was known unless the item is found anyway.
                const bool found = ListsOwn(Items, *owners);
                if (*failed && !found) return KeepItemState();
                Conclude(Generation, Items, *owners);
            });
        }
    });
}

bool TStatusNotifierWatch::ListsOwn(const QStringList& Items, const QStringList& OwnNames) {
    std::vector<std::string> items, names;
    for (const QString& item : Items)
        items.push_back(item.toStdString());
    for (const QString& name : OwnNames)
        names.push_back(name.toStdString());
    return ListsOwnItem(items, OwnItemNamePrefix(QCoreApplication::applicationPid()), names);
}

void TStatusNotifierWatch::Conclude(std::uint64_t Generation, const QStringList& Items,
                                    const QStringList& OwnNames) {
    if (Generation != generation_) return;
    Answer();
    SetState(true, true, ListsOwn(Items, OwnNames));
    emit Answered();
}

void TStatusNotifierWatch::KeepItemState() {
    // The host is there (the watcher said so); whether our item is listed
    // stays as it was, until asked again.
    AskAgainLater();
    SetState(true, true, itemShown_);
    emit Answered();
}

} // namespace zorvik
