// One Zorvik per session, on a session bus of the test's own: the real
// `zorvik` started later hands its conversion to the window of this
// process and ends with 0; a request that cannot run changes nothing; and a
// start made while the running instance ends (its Exit handled, the process
// still on the bus) takes the name and begins afresh.
// Run inside dbus-run-session, with ZORVIK_PROGRAM naming the program.
#include "GuiTest.h"
#include "app/Application.h"
#include "app/OneZorvik.h"
#include "app/StartOnConversion.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <memory>

namespace {

class OneZorvik : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        form->FormCreate();
        service = std::make_unique<zorvik::TApplicationService>(QDBusConnection::sessionBus());
        ASSERT_TRUE(service->Claim());
        service->SetHandler([this](const std::optional<zorvik::TStartConversion>& conversion,
                                   const QVariantMap& platform) {
            zorvik::TakeWindowRequest(*form, conversion, platform);
        });
        zorvik::Application().OnEnding = [this] { service->Release(); };
    }
    void TearDown() override {
        zorvik::Application().OnEnding = nullptr;
        service.reset();
        GuiTest::TearDown();
    }

    // The real program started later, as a launcher or a terminal starts it;
    // its exit code once it ended (this process answering meanwhile). With
    // no display, as from a terminal that has none, on the same bus.
    enum class Display { Offscreen, None };
    int LaterStart(const QStringList& options, Display display = Display::Offscreen) {
        QProcess later;
        later.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList arguments = options;
        if (display == Display::None) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
                environment.remove(QLatin1String(name));
            later.setProcessEnvironment(environment);
        } else {
            arguments =
                QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")} + options;
        }
        later.start(qEnvironmentVariable("ZORVIK_PROGRAM"), arguments);
        EXPECT_TRUE(later.waitForStarted());
        EXPECT_TRUE(
            QTest::qWaitFor([&later] { return later.state() == QProcess::NotRunning; }, 60000));
        return later.exitStatus() == QProcess::NormalExit ? later.exitCode() : -1;
    }

    // The request runs once this process's loop takes it.
    bool Shows(const char* result) {
        return QTest::qWaitFor(
            [this, result] { return form->lblCalcResult->text() == QLatin1String(result); }, 30000);
    }

    std::unique_ptr<zorvik::TApplicationService> service;
};

TEST_F(OneZorvik, ALaterStartHandsItsConversionToTheRunningWindow) {
    form->showMinimized();
    EXPECT_EQ(LaterStart({QStringLiteral("--from=inch"), QStringLiteral("--to=milimeter"),
                          QStringLiteral("--value=2.5")}),
              0);
    EXPECT_TRUE(Shows("63.5"));
    EXPECT_EQ(form->edtFactor->text(), QStringLiteral("25.4"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isMinimized());
    // The window's own catalogue stayed: a second request, of another class.
    EXPECT_EQ(LaterStart({QStringLiteral("--class=mass"), QStringLiteral("--from=근"),
                          QStringLiteral("--to=돈"), QStringLiteral("--value=2.5")}),
              0);
    EXPECT_TRUE(Shows("400"));
    EXPECT_EQ(form->gboxConversionItem->title(), QStringLiteral(" Conversion Item : Mass "));
}

// Asked before the start would need a display: the window's running mark
// tells the later start to ask the bus first.
TEST_F(OneZorvik, ALaterStartWithNoDisplayHandsItsConversionOverToo) {
    ASSERT_EQ(LaterStart({QStringLiteral("--from=foot"), QStringLiteral("--to=inch"),
                          QStringLiteral("--value=2")},
                         Display::None),
              0);
    EXPECT_TRUE(Shows("24"));
}

TEST_F(OneZorvik, ARequestThatCannotRunIsRefusedAndChangesNothing) {
    QDBusConnection other =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other"));
    const struct {
        QString action;
        QVariantList parameter;
        const char* error;
    } cases[] = {
        {QStringLiteral("convert"),
         {QVariant(QStringList{QStringLiteral("--from=inch"), QStringLiteral("--to=kilogram")})},
         "org.freedesktop.DBus.Error.InvalidArgs"},
        {QStringLiteral("convert"),
         {QVariant(QStringList{QStringLiteral("--help")})},
         "org.freedesktop.DBus.Error.InvalidArgs"},
        {QStringLiteral("convert"), {QVariant(42)}, "org.freedesktop.DBus.Error.InvalidArgs"},
        {QStringLiteral("quit"), {}, "org.freedesktop.DBus.Error.NotSupported"},
    };
    const QString caption = form->gboxConversionItem->title();
    for (const auto& c : cases) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QString::fromLatin1(zorvik::kApplicationId),
            QString::fromLatin1(zorvik::kApplicationPath),
            QStringLiteral("org.freedesktop.Application"), QStringLiteral("ActivateAction"));
        call << c.action << c.parameter << QVariantMap{};
        QDBusPendingCallWatcher watcher(other.asyncCall(call));
        ASSERT_TRUE(QTest::qWaitFor([&watcher] { return watcher.isFinished(); }, 30000));
        EXPECT_EQ(watcher.error().name(), QLatin1String(c.error)) << c.action.toStdString();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(form->edtFactor->text(), QString());
    EXPECT_EQ(form->gboxConversionItem->title(), caption);
    QDBusConnection::disconnectFromBus(QStringLiteral("other"));
}

TEST_F(OneZorvik, AStartWhileTheInstanceEndsBeginsAfresh) {
    QDBusConnection other =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("later"));
    {
        zorvik::TApplicationService later(other);
        // Before: the name is the running instance's.
        EXPECT_FALSE(later.Claim());
        // The user's Exit: this process is still on the bus, serving, with
        // its windows; a start now must not reach it.
        form->Exit1Click();
        EXPECT_TRUE(QDBusConnection::sessionBus().isConnected());
        QString error;
        EXPECT_EQ(zorvik::ClaimOrHandOver(later, {{QStringLiteral("--from=inch")}, {}}, &error),
                  zorvik::TStartRole::First)
            << error.toStdString();
        EXPECT_TRUE(later.Owned());
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("later"));
}

} // namespace
