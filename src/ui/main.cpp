// The program's entry: the start-up sequence (splash for a second, main
// window with the catalogue, hidden About box), then the message loop.
#include "Application.h"
#include "ConvTbl0.h"
#include "ConvTbl2.h"
#include "NumberForms.h"
#include "TfrmMain.h"

#include <QApplication>
#include <QThread>

#include <cstdio>

using namespace zorvik;

int main(int argc, char* argv[]) {
    LoadNumberSettings();

    // Without a display Qt would abort with a plugin error; say it plainly.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("Zorvik is a desktop program and needs a graphical display (DISPLAY or "
                   "WAYLAND_DISPLAY is not set).\n",
                   stderr);
        return 1;
    }

    QApplication qtApplication(argc, argv);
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
    const int code = application.Exec();
    delete ConvTbl2::AboutBox;
    delete ConvTbl1::frmMain;
    return code;
}
