// Finding a StatusNotifierItem host and our own item on a real session bus
// (the test runs under a dbus-daemon of its own), against a watcher of the
// test's own that lists items the way GNOME, KDE and Xfce write them and that
// can answer late or with an error.
#include "trayicon/sni/StatusNotifierItems.h"
#include "trayicon/sni/StatusNotifierWatch.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QProcess>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <iostream>

using namespace zorvik;

namespace {

// A name of the form Qt gives our icons, owned by another process: the bus
// reports that process's id for it, as it reports a proxy's or the host's
// view of a sandboxed program.
class ForeignOwner {
public:
    explicit ForeignOwner(const QString& Name) {
        process_.start(QCoreApplication::applicationFilePath(), {"--own", Name});
        process_.waitForReadyRead(10000);
        unique_ = QString::fromUtf8(process_.readLine()).trimmed();
    }
    ~ForeignOwner() {
        process_.closeWriteChannel();
        process_.waitForFinished(10000);
    }
    QString Unique() const { return unique_; }

private:
    QProcess process_;
    QString unique_;
};

// org.kde.StatusNotifierWatcher on a connection of its own.
class FakeWatcher : public QDBusVirtualObject {
public:
    enum class Answer { Properties, Error, Late };

    FakeWatcher() : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "watcher")) {
        bus_.registerVirtualObject("/StatusNotifierWatcher", this);
        bus_.registerService("org.kde.StatusNotifierWatcher");
    }
    ~FakeWatcher() override {
        bus_.unregisterService("org.kde.StatusNotifierWatcher");
        bus_.unregisterObject("/StatusNotifierWatcher");
        QDBusConnection::disconnectFromBus("watcher");
    }

    // Registers an item under a name owned in this process (as Qt's own
    // icon would be).
    void AddOwnItem(const QString& Name) {
        bus_.registerService(Name);
        Items << Name + "/StatusNotifierItem";
    }

    bool Host = true;
    QStringList Items;
    Answer How = Answer::Properties;
    int GetAlls = 0;

    QDBusConnection& Bus() { return bus_; }

    // Owns another name on the watcher's connection (kded5's, for one).
    void AlsoOwn(const QString& Name) { bus_.registerService(Name); }

    // Tells listeners that the list changed, as a watcher does.
    void Announce() {
        bus_.send(QDBusMessage::createSignal("/StatusNotifierWatcher",
                                             "org.kde.StatusNotifierWatcher",
                                             "StatusNotifierItemRegistered")
                  << QString("x"));
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& Message, const QDBusConnection&) override {
        if (Message.member() != "GetAll") return false;
        ++GetAlls;
        switch (How) {
        case Answer::Properties: {
            QVariantMap properties{{"IsStatusNotifierHostRegistered", Host},
                                   {"RegisteredStatusNotifierItems", Items}};
            bus_.send(Message.createReply(QVariant(properties)));
            break;
        }
        case Answer::Error:
            bus_.send(Message.createErrorReply("org.freedesktop.DBus.Error.Failed", "busy"));
            break;
        case Answer::Late:
            Message.setDelayedReply(true); // never answered: the caller times out
            break;
        }
        return true;
    }

private:
    QDBusConnection bus_;
};

bool WaitFor(const std::function<bool()>& Condition, int Ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!Condition() && t.elapsed() < Ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return Condition();
}

struct Watch : TStatusNotifierWatch {
    int Answers = 0;
    Watch() {
        connect(this, &TStatusNotifierWatch::Answered, this, [this] { ++Answers; });
    }
    // Reads the watcher again and waits for the answer to be taken in.
    bool Read() {
        const int before = Answers;
        Refresh();
        return WaitFor([&] { return Answers > before; });
    }
};

QString Own(int N) {
    return QString::fromStdString(OwnItemNamePrefix(QCoreApplication::applicationPid())) +
           QString::number(N);
}

} // namespace

TEST(StatusNotifierItems, TheFormsWatchersListItemsIn) {
    const struct {
        const char* Item;
        TStatusNotifierItemAddress Address;
    } cases[] = {
        // GNOME's AppIndicator extension: unique name, '@', path.
        {":1.25@/StatusNotifierItem", {":1.25", "/StatusNotifierItem"}},
        {":1.25@/org/ayatana/NotificationItem/x", {":1.25", "/org/ayatana/NotificationItem/x"}},
        // KDE, Xfce, waybar: name and path run together.
        {"org.kde.StatusNotifierItem-4711-1/StatusNotifierItem",
         {"org.kde.StatusNotifierItem-4711-1", "/StatusNotifierItem"}},
        {":1.25/StatusNotifierItem", {":1.25", "/StatusNotifierItem"}},
        // A name alone means the protocol's default path.
        {"org.kde.StatusNotifierItem-4711-1",
         {"org.kde.StatusNotifierItem-4711-1", "/StatusNotifierItem"}},
        {":1.25@", {":1.25", "/StatusNotifierItem"}},
        // A path alone names no one.
        {"/StatusNotifierItem", {"", "/StatusNotifierItem"}},
        {"", {"", "/StatusNotifierItem"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Item);
        EXPECT_EQ(ParseStatusNotifierItem(c.Item), c.Address);
    }
}

TEST(StatusNotifierItems, OurItemIsToldByItsBusName) {
    const std::string prefix = OwnItemNamePrefix(12);
    const std::vector<std::string> ownNames{"org.kde.StatusNotifierItem-12-1", ":1.7"};
    const struct {
        const char* Item;
        bool Ours;
    } cases[] = {
        {"org.kde.StatusNotifierItem-12-1/StatusNotifierItem", true},
        {"org.kde.StatusNotifierItem-12-3", true}, // a later icon of ours, owners not asked
        {":1.7@/StatusNotifierItem", true},
        {":1.7/StatusNotifierItem", true},
        // Another process whose id starts with ours.
        {"org.kde.StatusNotifierItem-123-1/StatusNotifierItem", false},
        {":1.70@/StatusNotifierItem", false},
        {":1.8@/StatusNotifierItem", false},
        {"/StatusNotifierItem", false},
        {"org.kde.StatusNotifierItem-12", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Item);
        EXPECT_EQ(ListsOwnItem({c.Item}, prefix, ownNames), c.Ours);
    }
    EXPECT_TRUE(
        ListsOwnItem({":1.8@/StatusNotifierItem", ":1.7@/StatusNotifierItem"}, prefix, ownNames));
    EXPECT_FALSE(ListsOwnItem({}, prefix, ownNames));
}

// Our item is found in each way a watcher lists it, with its name owned by a
// connection the bus says belongs to another process.
TEST(StatusNotifierWatch, FindsOurItemInEveryForm) {
    FakeWatcher watcher;
    ForeignOwner ours(Own(1));
    ForeignOwner other("org.kde.StatusNotifierItem-1-1");
    ASSERT_FALSE(ours.Unique().isEmpty());
    // Qt 6.4 as Debian ships it: the icon's own connection, named after it,
    // registered by its unique name and owning no well-known name.
    const QDBusConnection icon = QDBusConnection::connectToBus(QDBusConnection::SessionBus, Own(2));
    ASSERT_TRUE(icon.isConnected());
    Watch watch;
    watch.Start();
    ASSERT_TRUE(WaitFor([&] { return watch.Answers > 0; }));
    const struct {
        const char* Name;
        QStringList Items;
        bool Ours;
    } cases[] = {
        {"GNOME",
         {other.Unique() + "@/StatusNotifierItem", ours.Unique() + "@/StatusNotifierItem"},
         true},
        {"KDE", {Own(1) + "/StatusNotifierItem"}, true},
        {"name alone", {Own(1)}, true},
        {"unique name and path", {ours.Unique() + "/StatusNotifierItem"}, true},
        {"Qt 6.4's icon connection, waybar", {icon.baseService() + "/StatusNotifierItem"}, true},
        {"Qt 6.4's icon connection, GNOME", {icon.baseService() + "@/StatusNotifierItem"}, true},
        {"only others' items",
         {other.Unique() + "@/StatusNotifierItem",
          "org.kde.StatusNotifierItem-1-1/StatusNotifierItem"},
         false},
        {"none", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        watcher.Items = c.Items;
        ASSERT_TRUE(watch.Read());
        EXPECT_TRUE(watch.HostReady());
        EXPECT_EQ(watch.ItemShown(), c.Ours);
    }
    QDBusConnection::disconnectFromBus(Own(2));
}

// A watcher that answers late or with an error says nothing about the host:
// the icon stays. Only an answer that says so, or the watcher going, ends it.
TEST(StatusNotifierWatch, KeepsWhatItKnewOnLateOrFailedAnswers) {
    auto watcher = std::make_unique<FakeWatcher>();
    watcher->AddOwnItem(Own(1));
    Watch watch;
    watch.Start();
    ASSERT_TRUE(WaitFor([&] { return watch.ItemShown(); }));
    int changes = 0;
    QObject::connect(&watch, &TStatusNotifierWatch::Changed, [&] { ++changes; });

    for (auto how : {FakeWatcher::Answer::Error, FakeWatcher::Answer::Late}) {
        SCOPED_TRACE(how == FakeWatcher::Answer::Error ? "error" : "late");
        watcher->How = how;
        watcher->Announce();
        ASSERT_TRUE(watch.Read());
        EXPECT_TRUE(watch.HostReady());
        EXPECT_TRUE(watch.ItemShown());
        EXPECT_EQ(changes, 0);
    }

    watcher->How = FakeWatcher::Answer::Properties;
    watcher->Host = false;
    ASSERT_TRUE(watch.Read());
    EXPECT_FALSE(watch.HostReady());

    watcher->Host = true;
    ASSERT_TRUE(watch.Read());
    EXPECT_TRUE(watch.ItemShown());
    watcher.reset(); // the watcher's name loses its owner
    EXPECT_TRUE(WaitFor([&] { return !watch.HostReady() && !watch.ItemShown(); }));
}

// A slow desktop's watcher that lets the first questions time out, or fails
// them, and then answers: the watch asks again by itself, with no signal
// from the watcher, and finds the host and our item.
TEST(StatusNotifierWatch, AsksAgainAfterALateOrFailedFirstAnswer) {
    for (auto how : {FakeWatcher::Answer::Late, FakeWatcher::Answer::Error}) {
        SCOPED_TRACE(how == FakeWatcher::Answer::Error ? "error" : "late");
        FakeWatcher watcher;
        watcher.AddOwnItem(Own(1));
        watcher.How = how;
        Watch watch;
        watch.Start();
        ASSERT_TRUE(WaitFor([&] { return watch.Answers > 0; }));
        EXPECT_FALSE(watch.HostReady());
        watcher.How = FakeWatcher::Answer::Properties;
        EXPECT_TRUE(WaitFor([&] { return watch.HostReady() && watch.ItemShown(); }));
    }
}

// Any program may emit the watcher's signals; only the watcher's own count,
// and a burst of them asks the watcher once or a few times, not once each
// (a million signals once kept the program busy for minutes).
TEST(StatusNotifierWatch, OnlyTheWatchersOwnSignalsCountAndABurstAsksOnce) {
    constexpr int burst = 1000;
    FakeWatcher watcher;
    Watch watch;
    watch.Start();
    ASSERT_TRUE(WaitFor([&] { return watch.Answers > 0; }));
    const QString watchName = QDBusConnection::sessionBus().baseService();
    const struct {
        const char* sender;
        bool owner;
        int mostAsked; // GetAll calls the burst may cause
    } cases[] = {{"stranger", false, 0}, {"watcher", true, burst / 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sender);
        QDBusConnection stranger =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, "stranger");
        const int before = watcher.GetAlls;
        for (int i = 0; i < burst; ++i) {
            if (c.owner)
                watcher.Announce();
            else
                stranger.send(QDBusMessage::createSignal("/StatusNotifierWatcher",
                                                         "org.kde.StatusNotifierWatcher",
                                                         "StatusNotifierItemRegistered")
                              << QString("x"));
        }
        // The bus keeps each sender's order: once the watch's connection
        // answers a ping from the same sender, every signal has reached it;
        // a read of the watcher's own then takes in what they started.
        QDBusConnection& from = c.owner ? watcher.Bus() : stranger;
        ASSERT_EQ(from.call(QDBusMessage::createMethodCall(watchName, "/",
                                                           "org.freedesktop.DBus.Peer", "Ping"))
                      .type(),
                  QDBusMessage::ReplyMessage);
        ASSERT_TRUE(watch.Read());
        ASSERT_TRUE(watch.Read());
        const int asked = watcher.GetAlls - before - 2;
        std::cout << c.sender << ": " << burst << " signals, " << asked << " GetAll calls\n";
        EXPECT_LE(asked, c.mostAsked);
        QDBusConnection::disconnectFromBus("stranger");
    }
}

// Plasma: kded5's watcher registers itself as a host, so it says a host is
// there with plasmashell gone. The panel's own name tells, as it comes and
// goes, with no signal from the watcher.
TEST(StatusNotifierWatch, OnPlasmaTheHostIsPlasmashell) {
    FakeWatcher watcher;
    watcher.AlsoOwn("org.kde.kded5");
    watcher.AddOwnItem(Own(1));
    Watch watch;
    watch.Start();
    ASSERT_TRUE(WaitFor([&] { return watch.Answers > 0; }));
    EXPECT_FALSE(watch.HostReady()) << "kded5 alone is no panel";
    {
        ForeignOwner panel("org.kde.plasmashell");
        EXPECT_TRUE(WaitFor([&] { return watch.HostReady() && watch.ItemShown(); }));
    }
    EXPECT_TRUE(WaitFor([&] { return !watch.HostReady() && !watch.ItemShown(); }));
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--own") {
        // The helper process: owns the name, says its unique name, and
        // lives until the test closes its input.
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.registerService(argv[2])) return 1;
        std::cout << bus.baseService().toStdString() << std::endl;
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        return 0;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
