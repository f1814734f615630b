// TStatusNotifierWatch: whether the desktop runs a StatusNotifierItem host
// (org.kde.StatusNotifierWatcher on the session bus, with a host registered
// with it), and whether an icon of this process is registered there, kept up
// to date as watchers and hosts come and go.
//
// Nothing here waits on the session bus in the GUI thread: the connection is
// made on a thread of its own (with no bus running, libdbus may start one,
// which takes tens of milliseconds), and every question after that is an
// asynchronous call.
//
// Plasma's watcher (kded5's) registers itself as a host, so it says a host is
// there while plasmashell, the panel that shows items, is gone (crashed, or
// restarting): with kded5 owning the watcher, the host counts as ready only
// while plasmashell runs.
//
// A busy watcher may answer late, or a call may fail for reasons of the bus's
// own: such an answer says nothing about the host, so the last known state
// stays and the question is asked again a little later (a slow desktop's
// first answer must not leave "no host" for good). Only the watcher's name
// changing hands, or an answer that says there is no watcher or no host,
// changes the state.
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

class QDBusConnection;
class QDBusMessage;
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
    bool Settled() const { return settled_; }
    // A watcher runs and a host is registered with it.
    bool HostReady() const { return hostReady_; }
    // An item of this process is registered with the watcher.
    bool ItemShown() const { return itemShown_; }
    // A session bus is connected, or may yet be.
    bool BusReachable() const { return !busFailed_; }

    // One more of our icons was made (Qt names each icon's connection by its
    // number): told before the watcher is asked about it.
    void NoteIconMade() { ++iconsMade_; }

public slots:
    // Reads the watcher's state again.
    void Refresh();
    // The same, once for all the watcher's signals that arrive together.
    void RefreshSoon();

signals:
    void Changed();
    // Every answer from the bus has been taken in, changed or not (for tests
    // and logs).
    void Answered();

protected:
    // Tests drive the state through a derived class.
    void SetState(bool Settled, bool HostReady, bool ItemShown);

private:
    void Watch();
    // The watcher says a host is registered: is it a real one? Then on to
    // finding our item.
    void CheckPanel(std::uint64_t Generation, const QStringList& Items);
    void Ask(const QDBusMessage& Call, std::function<void(const QDBusMessage&)> Then);
    void FindOwnItem(std::uint64_t Generation, const QStringList& Items);
    void FindOwnNames(std::uint64_t Generation, const QStringList& Items);
    void Conclude(std::uint64_t Generation, const QStringList& Items, const QStringList& OwnNames);
    // An error answer: changes the state only when it says the watcher is gone.
    void Failed(std::uint64_t Generation, const QString& ErrorName);
    void KeepItemState();
    // An answer that said nothing: the question again, later each time.
    void AskAgainLater();
    // A real answer came: the next failure is asked again soon.
    void Answer();
    QStringList OwnIconConnections() const;
    static bool ListsOwn(const QStringList& Items, const QStringList& OwnNames);

    std::unique_ptr<QDBusConnection> bus_;
    QThread* connecting_ = nullptr;
    std::uint64_t generation_ = 0;
    bool settled_ = false;
    bool busFailed_ = false;
    int iconsMade_ = 0;
    bool hostReady_ = false;
    bool itemShown_ = false;
    QTimer askAgain_;
    QTimer refreshSoon_;
};

} // namespace zorvik
