// HandOver: a later start's hand-over of its request to the instance that
// holds the application id's name (declared in OneZorvik.h).
#include "app/OneZorvik.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDeadlineTimer>

#include <algorithm>
#include <cstdio>

namespace zorvik {

namespace {

constexpr char kInterface[] = "org.freedesktop.Application";

QDBusMessage HandOverCall(const TWindowRequest& request) {
    QDBusMessage call;
    if (request.Options.isEmpty()) {
        call = QDBusMessage::createMethodCall(kApplicationId, kApplicationPath, kInterface,
                                              QStringLiteral("Activate"));
        call << request.PlatformData;
    } else {
        call = QDBusMessage::createMethodCall(kApplicationId, kApplicationPath, kInterface,
                                              QStringLiteral("ActivateAction"));
        call << QString::fromLatin1(kConvertAction) << QVariantList{QVariant(request.Options)}
             << request.PlatformData;
    }
    // Never started by the bus: this process is the start.
    call.setAutoStartService(false);
    return call;
}

// HandedOver; Refused (the running instance's own answer, or none in time:
// `error` says which); or nullopt: nobody took the call, the name had no
// owner or an instance that is ending answered, and the name may be taken.
// A call that went unanswered is never sent again: the instance may still
// take it when it wakes, and must take it once.
std::optional<TStartRole> HandOver(QDBusConnection& bus, const QDBusMessage& call,
                                   const QDeadlineTimer& deadline, QString* error) {
    const int wait = static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1));
    const QDBusMessage reply = bus.call(call, QDBus::Block, wait);
    if (reply.type() == QDBusMessage::ReplyMessage) return TStartRole::HandedOver;
    const QString name = reply.errorName();
    if (name == QLatin1String(kEndingError) ||
        name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return std::nullopt;
    if (name == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
        name == QLatin1String("org.freedesktop.DBus.Error.Timeout")) {
        *error = QStringLiteral("zorvik: the running Zorvik did not answer within %1 seconds (it "
                                "may be stopped or busy); its window was not asked again")
                     .arg(kHandOverMs / 1000);
        return TStartRole::Refused;
    }
    const QDBusError fault(reply);
    *error = QStringLiteral("zorvik: the running Zorvik did not take the request: %1")
                 .arg(fault.message().isEmpty() ? fault.name() : fault.message());
    return TStartRole::Refused;
}

} // namespace

TStartRole ClaimOrHandOver(TApplicationService& service, const TWindowRequest& request,
                           QString* error) {
    QDBusConnection bus = service.Bus();
    if (!bus.isConnected()) return TStartRole::NoBus;
    const QDBusMessage call = HandOverCall(request);
    const QDeadlineTimer deadline(kHandOverMs);
    // Each round trip either takes the name, hands the request over or
    // finds the name changing hands (an instance ending): then again, until
    // the deadline.
    do {
        if (service.Claim()) return TStartRole::First;
        if (service.Unanswered()) {
            std::fputs("zorvik: the session bus did not answer; starting without it\n", stderr);
            return TStartRole::NoBus;
        }
        if (const auto role = HandOver(bus, call, deadline, error)) return *role;
    } while (!deadline.hasExpired());
    *error = QStringLiteral("zorvik: the name of the running Zorvik did not come free within %1 "
                            "seconds")
                 .arg(kHandOverMs / 1000);
    return TStartRole::Refused;
}

std::optional<TStartRole> HandOverBeforeQt(int argc, char* argv[], const TWindowRequest& request,
                                           QString* error) {
    if (TRunningMark::IsFree()) return std::nullopt;
    // A bare core application for the bus alone; its arguments are not Qt's
    // to take.
    int coreArgc = std::min(argc, 1);
    QCoreApplication core(coreArgc, argv);
    const QString name = QStringLiteral("zorvik-hand-over");
    std::optional<TStartRole> role;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        // With no owner the bus refuses the call at once.
        if (bus.isConnected())
            role = HandOver(bus, HandOverCall(request), QDeadlineTimer(kHandOverMs), error);
    }
    QDBusConnection::disconnectFromBus(name);
    return role;
}

} // namespace zorvik
