// TStatusNotifierWatch: whether the desktop runs a StatusNotifierItem host
// (org.kde.StatusNotifierWatcher on the session bus, with a host registered
// with it), and whether an icon of this process is registered there, kept up
// to date as watchers and hosts come and go.
//
// Nothing here waits on the session bus in the GUI thread: the connection is
// made on a thread of its own (with no bus running, libdbus may start one,
// which takes tens of milliseconds), and every question after that is an
// asynchronous call.
#pragma once

#include <QObject>
#include <QStringList>

#include <cstdint>
#include <memory>

class QDBusConnection;
class QThread;

namespace zorvik {

class TStatusNotifierWatch : public QObject {
    Q_OBJECT
public:
    explicit TStatusNotifierWatch(QObject* Parent = nullptr);
    ~TStatusNotifierWatch() override;

    // Starts connecting and watching; nothing is known before.
    void Start();

    // The first answer is in (or the wait for it gave up).
    bool Settled() const { return FSettled; }
    // A watcher runs and a host is registered with it.
    bool HostReady() const { return FHostReady; }
    // An item of this process is registered with the watcher.
    bool ItemShown() const { return FItemShown; }

public slots:
    // Reads the watcher's state again.
    void Refresh();

signals:
    void Changed();

protected:
    // Tests drive the state through a derived class.
    void SetState(bool Settled, bool HostReady, bool ItemShown);

private:
    void Watch();
    void FindOwnItem(std::uint64_t Generation, const QStringList& Items);

    std::unique_ptr<QDBusConnection> FBus;
    QThread* FConnecting = nullptr;
    std::uint64_t FGeneration = 0;
    bool FSettled = false;
    bool FHostReady = false;
    bool FItemShown = false;
};

} // namespace zorvik
