// OneZorvik: the application id's name and service on the session bus, and
// a later start's hand-over to the instance that holds them.
#include "OneZorvik.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

namespace zorvik {

namespace {

constexpr char kInterface[] = "org.freedesktop.Application";
// A hand-over whose instance ended before it answered tries again; by then
// the name is free, or taken by a fresh instance.
constexpr int kTries = 3;
// The running instance answers at once; it may be in its splash second.
constexpr int kAnswerMs = 20000;

// The action's parameter: one variant holding zorvik's options.
std::optional<QStringList> OptionsOf(const QVariantList& parameter) {
    if (parameter.isEmpty()) return QStringList{};
    if (parameter.size() != 1) return std::nullopt;
    const QVariant& value = parameter.first();
    if (value.canConvert<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        if (argument.currentSignature() != QLatin1String("as")) return std::nullopt;
        return qdbus_cast<QStringList>(argument);
    }
    if (value.metaType() != QMetaType::fromType<QStringList>()) return std::nullopt;
    return value.toStringList();
}

} // namespace

QVariantMap PlatformDataFromEnvironment() {
    QVariantMap data;
    if (const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN"); !token.isEmpty())
        data.insert(QStringLiteral("activation-token"), token);
    if (const QString id = qEnvironmentVariable("DESKTOP_STARTUP_ID"); !id.isEmpty())
        data.insert(QStringLiteral("desktop-startup-id"), id);
    return data;
}

TApplicationService::TApplicationService(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {}

TApplicationService::~TApplicationService() {
    Release();
}

bool TApplicationService::Claim() {
    if (owned_) return true;
    // Served before the name is asked for: a start that finds the name must
    // find the interface behind it.
    if (!served_)
        served_ = bus_.registerObject(QString::fromLatin1(kApplicationPath), this,
                                      QDBusConnection::ExportScriptableSlots);
    owned_ = served_ && bus_.registerService(QString::fromLatin1(kApplicationId));
    if (owned_) mark_.Hold();
    return owned_;
}

void TApplicationService::Release() {
    if (!owned_) return;
    owned_ = false;
    // Blocking: the bus has freed the name when this returns.
    bus_.unregisterService(QString::fromLatin1(kApplicationId));
    mark_.Drop();
}

void TApplicationService::SetHandler(THandler handler) {
    handler_ = std::move(handler);
    // Once the loop runs, in the order they came.
    for (auto& request : waiting_)
        QTimer::singleShot(0, this, std::move(request));
    waiting_.clear();
}

void TApplicationService::Handle(std::optional<TStartConversion> conversion,
                                 const QVariantMap& platformData) {
    auto run = [this, conversion = std::move(conversion), platformData] {
        if (handler_) handler_(conversion, platformData);
    };
    if (!handler_) {
        waiting_.push_back(std::move(run));
        return;
    }
    // After the reply: a box the conversion raises must not hold the caller.
    QTimer::singleShot(0, this, std::move(run));
}

void TApplicationService::Activate(const QVariantMap& platformData) {
    Handle(std::nullopt, platformData);
}

void TApplicationService::Open(const QStringList&, const QVariantMap& platformData) {
    Handle(std::nullopt, platformData);
}

// Any program on the session bus may call this: the options are read again
// here, as strictly as on the command line, and a request that cannot run
// changes nothing in the window.
void TApplicationService::ActivateAction(const QString& name, const QVariantList& parameter,
                                         const QVariantMap& platformData) {
    const auto refuse = [this](QDBusError::ErrorType type, const QString& message) {
        if (calledFromDBus()) sendErrorReply(type, message);
    };
    if (name != QLatin1String(kConvertAction)) {
        refuse(QDBusError::NotSupported, QStringLiteral("Zorvik has no action '%1'").arg(name));
        return;
    }
    const std::optional<QStringList> options = OptionsOf(parameter);
    if (!options) {
        refuse(QDBusError::InvalidArgs,
               QStringLiteral("the convert action takes zorvik's options as one string array"));
        return;
    }
    std::vector<std::string> args{"zorvik"};
    for (const QString& option : *options)
        args.push_back(option.toStdString());
    const TStartOptions read = ReadStartOptions(args);
    if (read.ExitCode) {
        refuse(
            QDBusError::InvalidArgs,
            QString::fromStdString(read.Errors.empty() ? "zorvik: not a conversion\n" : read.Errors)
                .trimmed());
        return;
    }
    Handle(read.Conversion, platformData);
}

namespace {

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

// HandedOver, Refused (the running instance's own answer, `error` set), or
// nullopt: nobody took the call, perhaps an instance that ended meanwhile.
std::optional<TStartRole> HandOver(QDBusConnection& bus, const QDBusMessage& call, QString* error) {
    const QDBusMessage reply = bus.call(call, QDBus::Block, kAnswerMs);
    if (reply.type() == QDBusMessage::ReplyMessage) return TStartRole::HandedOver;
    const QDBusError fault(reply);
    *error = QStringLiteral("zorvik: the running Zorvik did not take the request: %1")
                 .arg(fault.message().isEmpty() ? fault.name() : fault.message());
    if (fault.type() == QDBusError::InvalidArgs || fault.type() == QDBusError::NotSupported)
        return TStartRole::Refused;
    return std::nullopt;
}

} // namespace

TStartRole ClaimOrHandOver(TApplicationService& service, const TWindowRequest& request,
                           QString* error) {
    QDBusConnection bus = service.Bus();
    if (!bus.isConnected()) return TStartRole::NoBus;
    const QDBusMessage call = HandOverCall(request);
    for (int i = 0; i < kTries; ++i) {
        if (service.Claim()) return TStartRole::First;
        if (const auto role = HandOver(bus, call, error)) return *role;
    }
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
        if (bus.isConnected()) role = HandOver(bus, HandOverCall(request), error);
    }
    QDBusConnection::disconnectFromBus(name);
    return role;
}

} // namespace zorvik
