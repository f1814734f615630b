// OneZorvik: one Zorvik per user session. The first instance owns the
// application id on the session bus and serves the freedesktop
// org.freedesktop.Application interface there (Activate, Open,
// ActivateAction), as desktop launchers speak it; a later start hands its
// request to it and ends.
#pragma once

#include "app/RunningMark.h"
#include "app/StartOptions.h"

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace zorvik {

// The application id (the desktop file's name, the bus name) and the object
// path the convention derives from it.
inline constexpr char kApplicationId[] = ZORVIK_APP_ID;
inline constexpr char kApplicationPath[] = ZORVIK_APP_PATH;
// The action that brings the window to a conversion; its parameter is
// zorvik's own options, one string each (--from=inch, ...).
inline constexpr char kConvertAction[] = "convert";
// What an instance that is ending answers: the caller tries the name again.
inline constexpr char kEndingError[] = "io.github.zorvik.Zorvik.Error.Ending";

// What a start asks of the window: its options, and the desktop's platform
// data (activation-token, desktop-startup-id) that lets the window take focus.
struct TWindowRequest {
    QStringList Options;
    QVariantMap PlatformData;
};

// The launcher's tokens in this process's environment, as platform data.
// Read before QApplication: Qt's X11 connection takes DESKTOP_STARTUP_ID
// out of the environment.
QVariantMap PlatformDataFromEnvironment();

// A request that came over the bus, as the window takes it: what remains of
// the call once read and bounded (the conversion, the launcher's tokens).
struct TQueuedRequest {
    std::optional<TStartConversion> Conversion;
    QVariantMap PlatformData;
};

// Held by whoever loads the window's catalogue (the start, around making
// the main window), and by the bus thread while it reads a request's
// options against it: the two never meet mid-load.
std::mutex& CatalogueLock();

namespace detail {
struct TRequestShare;
class TApplicationInterface;
} // namespace detail

// The running window's side: the service on the bus and the window's name.
//
// The interface is served from the bus connection's own thread, never the
// window's: a call is read, checked and answered there (during the splash,
// under a modal box, whatever the window does), and what the window is to
// do waits as data. Requests wait in a queue of one: a newer request
// replaces the one still waiting, so a burst runs its last, and the window
// runs one request at a time (a request's error box is never opened inside
// another's). A message freed on another thread than the connection's can
// re-enable libdbus's read watch from there, which Qt ignores, and the
// window stopped reading the bus for good after a flood: no message of the
// interface ever reaches the window's thread.
class TApplicationService : public QObject {
    Q_OBJECT
public:
    // What a request does to the window: brings it to the front with the
    // platform data's token, then to the conversion when there is one.
    using THandler = std::function<void(const std::optional<TStartConversion>& conversion,
                                        const QVariantMap& platformData)>;

    explicit TApplicationService(QDBusConnection bus, QObject* parent = nullptr);
    ~TApplicationService() override;

    // Serves the interface, then asks for the name, never queueing for it.
    // False when another process owns it, or the bus refused or did not
    // answer in time (Unanswered() then tells).
    bool Claim();
    // Gives the name up at once, without waiting for the bus: a start from
    // now on begins afresh rather than handing its request to an instance
    // that is ending, and a call that still arrives is refused as ending.
    void Release();
    bool Owned() const { return owned_; }
    bool Unanswered() const { return unanswered_; }
    QDBusConnection Bus() const { return bus_; }

    // Requests that came before the window existed wait for the handler and
    // run once the message loop runs.
    void SetHandler(THandler handler);

private:
    // Runs the waiting request, one at a time, in the window's thread.
    void Drain();

    QDBusConnection bus_;
    bool served_ = false, owned_ = false, unanswered_ = false, running_ = false;
    // Held while the name is owned.
    TRunningMark mark_;
    THandler handler_;
    std::shared_ptr<detail::TRequestShare> share_;
    detail::TApplicationInterface* interface_ = nullptr;
};

// How a start went on the bus.
enum class TStartRole {
    First,      // this process owns the name: it starts the window
    HandedOver, // the running instance took the request: end with 0
    NoBus,      // no session bus, or one that does not answer: start the window as ever
    Refused,    // the running instance did not answer in time, or refused: `error` says why
};

// Takes the name for `service`, or hands `request` to the instance that owns
// it. An instance that ends meanwhile releases the name first, and the next
// try takes it. Bounded: a running instance that has not answered within
// kHandOverMs is given up (Refused), and the request is sent to it once,
// so it runs at most once even if that instance wakes up later.
inline constexpr int kHandOverMs = 2000;
TStartRole ClaimOrHandOver(TApplicationService& service, const TWindowRequest& request,
                           QString* error);

// The same hand-over before any Qt application exists, for a start that
// finds Zorvik running: it ends without connecting to the display. nullopt
// when the name has no owner (or no bus answers): the start goes on. With
// the running mark free, the bus is not asked at all.
std::optional<TStartRole> HandOverBeforeQt(int argc, char* argv[], const TWindowRequest& request,
                                           QString* error);

} // namespace zorvik
