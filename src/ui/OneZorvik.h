// OneZorvik: one Zorvik per user session. The first instance owns the
// application id on the session bus and serves the freedesktop
// org.freedesktop.Application interface there (Activate, Open,
// ActivateAction), as desktop launchers speak it; a later start hands its
// request to it and ends.
#pragma once

#include "RunningMark.h"
#include "StartOptions.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>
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

// The running window's side: the service on the bus and the window's name.
class TApplicationService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    // What a request does to the window: brings it to the front with the
    // platform data's token, then to the conversion when there is one.
    using THandler = std::function<void(const std::optional<TStartConversion>& conversion,
                                        const QVariantMap& platformData)>;

    explicit TApplicationService(QDBusConnection bus, QObject* parent = nullptr);
    ~TApplicationService() override;

    // Serves the interface, then asks for the name, never queueing for it.
    // False when another process owns it (or the bus refused).
    bool Claim();
    // Gives the name up at once, so that a start from now on begins afresh
    // rather than handing its request to an instance that is ending.
    void Release();
    bool Owned() const { return owned_; }
    QDBusConnection Bus() const { return bus_; }

    // Requests that came before the window existed wait for the handler and
    // run once the message loop runs, in order.
    void SetHandler(THandler handler);

public slots:
    Q_SCRIPTABLE void Activate(const QVariantMap& platformData);
    // Zorvik opens no files: the window comes to the front, the URIs unread.
    Q_SCRIPTABLE void Open(const QStringList& uris, const QVariantMap& platformData);
    Q_SCRIPTABLE void ActivateAction(const QString& name, const QVariantList& parameter,
                                     const QVariantMap& platformData);

private:
    void Handle(std::optional<TStartConversion> conversion, const QVariantMap& platformData);

    QDBusConnection bus_;
    bool served_ = false, owned_ = false;
    // Held while the name is owned.
    TRunningMark mark_;
    THandler handler_;
    std::vector<std::function<void()>> waiting_;
};

// How a start went on the bus.
enum class TStartRole {
    First,      // this process owns the name: it starts the window
    HandedOver, // the running instance took the request: end with 0
    NoBus,      // no session bus: start the window as ever
    Refused,    // the running instance did not answer, or refused: `error` says why
};

// Takes the name for `service`, or hands `request` to the instance that owns
// it. An instance that ends meanwhile releases the name first, and the next
// try takes it.
TStartRole ClaimOrHandOver(TApplicationService& service, const TWindowRequest& request,
                           QString* error);

// The same hand-over before any Qt application exists, for a start that
// finds Zorvik running: it ends without connecting to the display. nullopt
// when the name has no owner (or no bus answers): the start goes on. With
// the running mark free, the bus is not asked at all.
std::optional<TStartRole> HandOverBeforeQt(int argc, char* argv[], const TWindowRequest& request,
                                           QString* error);

} // namespace zorvik
