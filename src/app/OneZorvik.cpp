// OneZorvik: the application id's name and service on the session bus; a
// later start's hand-over to the instance that holds them is in HandOver.cpp.
#include "app/OneZorvik.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace zorvik {

namespace {

// The launchers' tokens are short (a startup id is a host name, a pid, a
// counter and a time); a longer one is no launcher's, and a startup id is
// sent to every X client in 20-byte pieces.
constexpr qsizetype kTokenBytes = 1024;
// No more than a command line can carry: Linux takes 128 KiB an argument
// and about 2 MiB in all.
constexpr qsizetype kOptionChars = 128 * 1024;
constexpr qsizetype kOptionsChars = 2 * 1024 * 1024;
// The bus's own questions (RequestName) while starting.
constexpr int kBusAnswerMs = kHandOverMs;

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

bool WithinBounds(const QStringList& options) {
    qsizetype total = 0;
    for (const QString& option : options) {
        if (option.size() > kOptionChars) return false;
        total += option.size();
    }
    return total <= kOptionsChars;
}

// The platform data's two tokens, when they are strings of a launcher's
// length; everything else in it is dropped here.
QVariantMap TokensOf(const QVariantMap& platformData) {
    QVariantMap tokens;
    for (const char* key : {"activation-token", "desktop-startup-id"}) {
        const auto found = platformData.constFind(QLatin1String(key));
        if (found == platformData.constEnd() || found->metaType() != QMetaType::fromType<QString>())
            continue;
        const QString token = found->toString();
        if (!token.isEmpty() && token.toUtf8().size() <= kTokenBytes)
            tokens.insert(QLatin1String(key), token);
    }
    return tokens;
}

} // namespace

std::mutex& CatalogueLock() {
    static std::mutex lock;
    return lock;
}

namespace detail {

// What the bus thread and the window's thread share: the waiting request,
// and who is told of it.
struct TRequestShare {
    std::mutex Lock;
    // Told (queued, in its own thread) that a request waits; null once the
    // service has gone.
    QObject* Receiver = nullptr;
    std::function<void()> Notify;
    std::optional<TQueuedRequest> Waiting;
    // A notice is on its way, or the window is taking requests now: no
    // second one is sent.
    bool Notified = false;
    bool Ending = false;
    bool ToldOfReplacing = false;

    void Post(TQueuedRequest request) {
        const std::lock_guard<std::mutex> hold(Lock);
        if (Waiting && !ToldOfReplacing) {
            ToldOfReplacing = true;
            std::fputs("zorvik: requests came faster than the window took them: each waiting "
                       "one gives way to the next, and only the last of a burst runs\n",
                       stderr);
        }
        Waiting = std::move(request);
        if (Notified || !Receiver) return;
        Notified = true;
        QMetaObject::invokeMethod(Receiver, Notify, Qt::QueuedConnection);
    }
};

// org.freedesktop.Application, served in the bus connection's thread.
class TApplicationInterface : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit TApplicationInterface(std::shared_ptr<TRequestShare> share)
        : share_(std::move(share)) {}

public slots:
    Q_SCRIPTABLE void Activate(const QVariantMap& platformData) {
        if (!Ending()) share_->Post({std::nullopt, TokensOf(platformData)});
    }
    // Zorvik opens no files: the window comes to the front, the URIs unread.
    Q_SCRIPTABLE void Open(const QStringList&, const QVariantMap& platformData) {
        if (!Ending()) share_->Post({std::nullopt, TokensOf(platformData)});
    }
    // Any program on the session bus may call this: the options are read
    // again here, as strictly as on the command line, and a request that
    // cannot run changes nothing in the window.
    Q_SCRIPTABLE void ActivateAction(const QString& name, const QVariantList& parameter,
                                     const QVariantMap& platformData) {
        if (Ending()) return;
        if (name != QLatin1String(kConvertAction))
            return Refuse(QDBusError::NotSupported,
                          QStringLiteral("Zorvik has no action '%1'").arg(name.left(200)));
        const std::optional<QStringList> options = OptionsOf(parameter);
        if (!options)
            return Refuse(
                QDBusError::InvalidArgs,
                QStringLiteral("the convert action takes zorvik's options as one string array"));
        if (!WithinBounds(*options))
            return Refuse(QDBusError::InvalidArgs,
                          QStringLiteral("zorvik: the options are longer than a command line's"));
        std::vector<std::string> args{"zorvik"};
        for (const QString& option : *options)
            args.push_back(option.toStdString());
        TStartOptions read;
        {
            const std::lock_guard<std::mutex> hold(CatalogueLock());
            read = ReadStartOptions(args);
        }
        if (read.ExitCode)
            return Refuse(QDBusError::InvalidArgs,
                          QString::fromStdString(read.Errors.empty() ? "zorvik: not a conversion\n"
                                                                     : read.Errors)
                              .trimmed());
        share_->Post({read.Conversion, TokensOf(platformData)});
    }

private:
    // An instance that has begun to end takes nothing more: the caller
    // tries the name again, which is free by then or soon.
    bool Ending() {
        {
            const std::lock_guard<std::mutex> hold(share_->Lock);
            if (!share_->Ending) return false;
        }
        Refuse(kEndingError, QStringLiteral("Zorvik is ending"));
        return true;
    }
    void Refuse(QDBusError::ErrorType type, const QString& message) {
        if (calledFromDBus()) sendErrorReply(type, message);
    }
    void Refuse(const char* name, const QString& message) {
        if (calledFromDBus()) sendErrorReply(QLatin1String(name), message);
    }

    std::shared_ptr<TRequestShare> share_;
};

} // namespace detail

QVariantMap PlatformDataFromEnvironment() {
    QVariantMap data;
    if (const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN"); !token.isEmpty())
        data.insert(QStringLiteral("activation-token"), token);
    if (const QString id = qEnvironmentVariable("DESKTOP_STARTUP_ID"); !id.isEmpty())
        data.insert(QStringLiteral("desktop-startup-id"), id);
    return TokensOf(data);
}

TApplicationService::TApplicationService(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), share_(std::make_shared<detail::TRequestShare>()) {
    share_->Receiver = this;
    share_->Notify = [this] { Drain(); };
}

TApplicationService::~TApplicationService() {
    Release();
    {
        const std::lock_guard<std::mutex> hold(share_->Lock);
        share_->Receiver = nullptr;
    }
    if (!interface_) return;
    // No call reaches the interface from here on; it goes in its own
    // thread, after any call it is answering now. Qt's registration left a
    // blocking connection to its destruction, which in the connection's own
    // thread would wait on itself for good: the object is no longer
    // registered, so that connection has nothing left to do.
    if (served_) bus_.unregisterObject(QString::fromLatin1(kApplicationPath));
    QObject* interface = interface_;
    QMetaObject::invokeMethod(
        interface,
        [interface] {
            QObject::disconnect(interface, &QObject::destroyed, nullptr, nullptr);
            delete interface;
        },
        Qt::QueuedConnection);
}

bool TApplicationService::Claim() {
    if (owned_) return true;
    unanswered_ = false;
    if (!bus_.isConnected()) return false;
    // Served before the name is asked for: a start that finds the name must
    // find the interface behind it.
    if (!interface_) {
        interface_ = new detail::TApplicationInterface(share_);
        // The connection's own thread: Qt's bus thread, where the
        // connection's objects live.
        if (QDBusConnectionInterface* daemon = bus_.interface())
            interface_->moveToThread(daemon->thread());
    }
    if (!served_)
        served_ = bus_.registerObject(QString::fromLatin1(kApplicationPath), interface_,
                                      QDBusConnection::ExportScriptableSlots);
    if (!served_) return false;
    {
        const std::lock_guard<std::mutex> hold(share_->Lock);
        share_->Ending = false;
    }
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    // DBUS_NAME_FLAG_DO_NOT_QUEUE: the name now, or not at all.
    request << QString::fromLatin1(kApplicationId) << 4u;
    const QDBusMessage reply = bus_.call(request, QDBus::Block, kBusAnswerMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        unanswered_ = reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
                      reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout");
        return false;
    }
    // DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER, or _ALREADY_OWNER.
    const uint answer = reply.arguments().value(0).toUInt();
    owned_ = answer == 1 || answer == 4;
    if (owned_) mark_.Hold();
    return owned_;
}

void TApplicationService::Release() {
    if (!owned_) return;
    owned_ = false;
    {
        const std::lock_guard<std::mutex> hold(share_->Lock);
        share_->Ending = true;
    }
    // Sent, not waited for: the close goes on at once whatever the bus
    // does, and the connection sends in order, so a later call of this
    // process (a Claim) comes after it.
    QDBusMessage release = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReleaseName"));
    release << QString::fromLatin1(kApplicationId);
    bus_.send(release);
    mark_.Drop();
}

void TApplicationService::SetHandler(THandler handler) {
    handler_ = std::move(handler);
    // Once the loop runs: a request that came meanwhile waits there.
    QMetaObject::invokeMethod(this, &TApplicationService::Drain, Qt::QueuedConnection);
}

void TApplicationService::Drain() {
    // Inside a request's own modal box the next one waits for the box: the
    // loop below takes it when the request is done.
    if (!handler_ || running_) return;
    for (;;) {
        TQueuedRequest request;
        {
            const std::lock_guard<std::mutex> hold(share_->Lock);
            if (!share_->Waiting) {
                share_->Notified = false;
                return;
            }
            request = std::move(*share_->Waiting);
            share_->Waiting.reset();
            share_->Notified = true;
        }
        running_ = true;
        struct TDone {
            bool& running;
            ~TDone() { running = false; }
        } done{running_};
        handler_(request.Conversion, request.PlatformData);
    }
}

} // namespace zorvik

#include "OneZorvik.moc"
