// The program's entry: the command line, the hand-over to a Zorvik already
// running, the start-up sequence (splash for a second, main window with the
// catalogue, hidden About box), the conversion the command line asks for,
// then the message loop.
#include "app/Application.h"
#include "app/DisplayCheck.h"
#include "app/OneZorvik.h"
#include "app/SessionBus.h"
#include "app/StartAhead.h"
#include "app/StartOnConversion.h"
#include "app/StartOptions.h"
#include "numbers/NumberForms.h"
#include "ui/ConvTbl0.h"
#include "ui/ConvTbl2.h"
#include "ui/TfrmMain.h"

#include <QApplication>
#include <QFontMetrics>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

using namespace zorvik;

namespace {

// The arguments Qt has left: its own options are gone by then.
TStartOptions ReadCommandLine(int argc, char* argv[]) {
    return ReadStartOptions(std::vector<std::string>(argv, argv + argc));
}

// The options that end the program here; false when the window is to start.
bool EndsHere(const TStartOptions& options) {
    if (!options.ExitCode) return false;
    std::fputs(options.Output.c_str(), stdout);
    std::fputs(options.Errors.c_str(), stderr);
    return true;
}

// The exit code of a start that ends here: its request handed to the
// running Zorvik (0), or refused there (1, with the reason); nullopt for a
// start that goes on to show the window.
std::optional<int> EndOfStart(TStartRole role, const QString& error) {
    switch (role) {
    case TStartRole::HandedOver:
        return 0;
    case TStartRole::Refused:
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    case TStartRole::First:
    case TStartRole::NoBus:
        break;
    }
    return std::nullopt;
}

// Asks Qt for each face the main window uses. A face the system lacks (the
// design's MS Sans Serif, Qt's default "Sans Serif") makes Qt ask fontconfig
// for a list of fallback faces, about a millisecond each; Qt keeps those
// lists for every thread, so the window finds them ready.
void AskForFaces() {
    for (const QFont& face : ConvTbl1::TfrmMain::Faces())
        QFontMetrics(face).height();
}

// The start's first steps, before Qt runs: the command line's own faults,
// --help and --version, then the hand-over to a Zorvik already running.
// The exit code of a start that ends there (no display connection, no
// second splash, window or tray icon); nullopt for one that goes on.
std::optional<int> EndBeforeQt(int argc, char* argv[], bool hasBus,
                               const QVariantMap& platformData) {
    const std::vector<std::string> args =
        WithoutQtOptions(std::vector<std::string>(argv, argv + argc));
    if (const TStartOptions early = ReadStartOptions(args); EndsHere(early))
        return *early.ExitCode;
    TWindowRequest request{{}, platformData};
    for (std::size_t i = 1; i < args.size(); ++i)
        request.Options << QString::fromStdString(args[i]);
    QString error;
    const TStartRole role =
        hasBus ? HandOverBeforeQt(argc, argv, request, &error).value_or(TStartRole::First)
               : TStartRole::NoBus;
    return EndOfStart(role, error);
}

// Again with the name claimed: a Zorvik may have started meanwhile. The exit
// code of a start handed over or refused now; nullopt for the first one.
std::optional<int> EndOnceClaimed(TApplicationService& service, int argc, char* argv[],
                                  const QVariantMap& platformData) {
    TWindowRequest request{{}, platformData};
    for (int i = 1; i < argc; ++i)
        request.Options << QString::fromLocal8Bit(argv[i]);
    QString error;
    const TStartRole role = ClaimOrHandOver(service, request, &error);
    return EndOfStart(role, error);
}

// The splash for its second, then the main window with the catalogue and
// the hidden About box. False, the fault shown, when a form cannot be made.
bool CreateForms(TApplication& application, QThread& faces) {
    try {
        ConvTbl0::frmSplash = new ConvTbl0::TfrmSplash();
        ConvTbl0::frmSplash->ShowPainted();
        // The splash stays up for its second with no event loop running;
        // meanwhile the main window's faces are asked for on a thread.
        faces.start();
        QThread::msleep(1000);

        {
            // The bus thread reads requests' options against this catalogue.
            const std::lock_guard<std::mutex> loading(CatalogueLock());
            application.CreateForm(ConvTbl1::frmMain);
        }
        application.CreateForm(ConvTbl2::AboutBox);

        ConvTbl0::frmSplash->hide();
        delete ConvTbl0::frmSplash;
        ConvTbl0::frmSplash = nullptr;
    } catch (const std::exception& e) {
        application.ShowStartupError(e);
        return false;
    }
    return true;
}

// The message loop, with the conversion the command line asks for and later
// starts' requests, then the end of the run; the program's exit code.
int Run(TApplication& application, TApplicationService& service, const TStartOptions& options) {
    // Once the loop runs, so that a box Calc raises is an ordinary modal box.
    if (options.Conversion && ConvTbl1::frmMain)
        QTimer::singleShot(0, ConvTbl1::frmMain, [&options] {
            StartOnConversion(*ConvTbl1::frmMain, *options.Conversion);
        });
    // Later starts' requests, those made during the splash among them.
    service.SetHandler(
        [](const std::optional<TStartConversion>& conversion, const QVariantMap& platform) {
            if (ConvTbl1::frmMain) TakeWindowRequest(*ConvTbl1::frmMain, conversion, platform);
        });
    const int code = application.Exec();
    service.Release();
    // Exit, Quit, the close box and the system menu all end here, the main
    // window already gone: the icon goes, then the process, at once.
    if (ConvTbl1::frmMain) ConvTbl1::frmMain->RemoveTrayIcon();
    if (application.MayEndAtOnce()) TApplication::EndNow(code);
    delete ConvTbl2::AboutBox;
    delete ConvTbl1::frmMain;
    return code;
}

} // namespace

int main(int argc, char* argv[]) {
    LoadNumberSettings();
    // Before anything asks libdbus for the session bus: with none known,
    // nothing may make it start one.
    const bool hasBus = KeepToAKnownSessionBus();
    const QVariantMap platformData = PlatformDataFromEnvironment();
    if (const std::optional<int> code = EndBeforeQt(argc, argv, hasBus, platformData)) return *code;

    // Without a display Qt would abort in its platform plugin; say it plainly.
    if (const std::optional<std::string> why = WhyNoDisplay(argc, argv)) {
        std::fputs(why->c_str(), stderr);
        return 1;
    }

    QApplication qtApplication(argc, argv);
    TApplication application;
    // The splash's face, the logo and the icon's pictures are made on a
    // thread of their own while the start waits on the bus.
    TStartAhead ahead(ConvTbl0::TfrmSplash::Face());
    // The window's Wayland app id, and what desktops match against the
    // desktop file's name.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kApplicationId));
    const TStartOptions options = ReadCommandLine(argc, argv);
    if (EndsHere(options)) return *options.ExitCode;

    TApplicationService service(QDBusConnection::sessionBus());
    if (const std::optional<int> code = EndOnceClaimed(service, argc, argv, platformData))
        return *code;

    // The name goes first, so that a start made while this instance ends
    // begins afresh.
    application.OnEnding = [&service] { service.Release(); };
    // Waited for wherever the start ends.
    const std::unique_ptr<QThread, void (*)(QThread*)> faces(QThread::create(AskForFaces),
                                                             [](QThread* thread) {
                                                                 thread->wait();
                                                                 delete thread;
                                                             });
    if (!CreateForms(application, *faces)) return 1;
    return Run(application, service, options);
}
