// The program's entry: the command line, the start-up sequence (splash for a
// second, main window with the catalogue, hidden About box), the conversion
// the command line asks for, then the message loop.
#include "Application.h"
#include "ConvTbl0.h"
#include "ConvTbl2.h"
#include "NumberForms.h"
#include "StartOnConversion.h"
#include "StartOptions.h"
#include "TfrmMain.h"

#include <QApplication>
#include <QThread>
#include <QTimer>

#include <cstdio>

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

} // namespace

int main(int argc, char* argv[]) {
    LoadNumberSettings();

    // Without a display Qt would abort with a plugin error; say it plainly.
    // --help and --version need none.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        if (const TStartOptions options = ReadCommandLine(argc, argv);
            options.ExitCode == 0 && EndsHere(options))
            return 0;
        std::fputs("Zorvik is a desktop program and needs a graphical display (DISPLAY or "
                   "WAYLAND_DISPLAY is not set).\n",
                   stderr);
        return 1;
    }

    QApplication qtApplication(argc, argv);
    const TStartOptions options = ReadCommandLine(argc, argv);
    if (EndsHere(options)) return *options.ExitCode;
    TApplication application;
    try {
        ConvTbl0::frmSplash = new ConvTbl0::TfrmSplash();
        ConvTbl0::frmSplash->ShowPainted();
        // The splash stays up for its second with no event loop running.
        QThread::msleep(1000);

        application.CreateForm(ConvTbl1::frmMain);
        application.CreateForm(ConvTbl2::AboutBox);

        ConvTbl0::frmSplash->hide();
        delete ConvTbl0::frmSplash;
        ConvTbl0::frmSplash = nullptr;
    } catch (const std::exception& e) {
        application.ShowStartupError(e);
        return 1;
    }
    // Once the loop runs, so that a box Calc raises is an ordinary modal box.
    if (options.Conversion && ConvTbl1::frmMain)
        QTimer::singleShot(0, ConvTbl1::frmMain, [&options] {
            StartOnConversion(*ConvTbl1::frmMain, *options.Conversion);
        });
    const int code = application.Exec();
    // Exit, Quit, the close box and the system menu all end here, the main
    // window already gone: the icon goes, then the process, at once.
    if (ConvTbl1::frmMain) ConvTbl1::frmMain->RemoveTrayIcon();
    if (application.MayEndAtOnce()) TApplication::EndNow(code);
    delete ConvTbl2::AboutBox;
    delete ConvTbl1::frmMain;
    return code;
}
