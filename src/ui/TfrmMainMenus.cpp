// TfrmMain's menus: the main menu (File, Convert, Calculator, Help) and the
// popup menu that the tray icon shows.
#include "TfrmMain.h"

#include "QtNotificationArea.h"
#include "TrayIcon.h"

#include <QMenu>
#include <QMenuBar>

namespace zorvik::ConvTbl1 {

namespace {

// The Convert menu's items, by the names the class-command table uses.
struct TClassItem {
    const char* Name;
    QAction* TfrmMain::*Member;
};
const TClassItem ClassItems[] = {
    {"Mass1", &TfrmMain::Mass1},
    {"Length1", &TfrmMain::Length1},
    {"Area1", &TfrmMain::Area1},
    {"Volume1", &TfrmMain::Volume1},
    {"Pressure1", &TfrmMain::Pressure1},
    {"Acceleration1", &TfrmMain::Acceleration1},
    {"BendingMoment1", &TfrmMain::BendingMoment1},
    {"Energy1", &TfrmMain::Energy1},
    {"BendingMomentLength1", &TfrmMain::BendingMomentLength1},
    {"Energyareatime1", &TfrmMain::Energyareatime1},
    {"Force1", &TfrmMain::Force1},
    {"ForceLength1", &TfrmMain::ForceLength1},
    {"Light1", &TfrmMain::Light1},
    {"MassArea1", &TfrmMain::MassArea1},
    {"MassTime1", &TfrmMain::MassTime1},
    {"MassVolume1", &TfrmMain::MassVolume1},
    {"Power1", &TfrmMain::Power1},
    {"Time1", &TfrmMain::Time1},
    {"Velocity1", &TfrmMain::Velocity1},
    {"VolumeTime1", &TfrmMain::VolumeTime1},
};

QAction* TfrmMain::*ClassItemMember(const char* name) {
    for (const TClassItem& item : ClassItems)
        if (qstrcmp(item.Name, name) == 0) return item.Member;
    return nullptr;
}

} // namespace

void TfrmMain::CreateMainMenu() {
    mnuMain = new QMenuBar(this);
    mnuMain->setObjectName(QStringLiteral("mnuMain"));
    mnuMain->setAccessibleName(QStringLiteral("Main menu"));
    setMenuBar(mnuMain);

    mnuFile = mnuMain->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    Exit1 = mnuFile->addAction(QStringLiteral("E&xit"));
    Exit1->setObjectName(QStringLiteral("Exit1"));

    nmuConvert = mnuMain->addMenu(QStringLiteral("&Convert"));
    nmuConvert->setObjectName(QStringLiteral("nmuConvert"));
    for (const TClassCommand& command : ClassCommands) {
        QAction* item = nmuConvert->addAction(QString::fromUtf8(command.MenuCaption));
        item->setObjectName(QLatin1String(command.ItemName));
        if (auto member = ClassItemMember(command.ItemName)) this->*member = item;
    }

    // A command of its own on the menu bar, with no menu under it.
    mnuTool = mnuMain->addAction(QStringLiteral("C&alculator"));
    mnuTool->setObjectName(QStringLiteral("mnuTool"));

    Help1 = mnuMain->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    mnuContents = Help1->addAction(QStringLiteral("Contents"));
    mnuContents->setObjectName(QStringLiteral("mnuContents"));
    About1 = Help1->addAction(QStringLiteral("&About..."));
    About1->setObjectName(QStringLiteral("About1"));
}

void TfrmMain::CreatePopupMenu() {
    pmnuTrayIcon = new QMenu(this);
    pmnuTrayIcon->setObjectName(QStringLiteral("pmnuTrayIcon"));
    pmnuRestore = pmnuTrayIcon->addAction(QStringLiteral("Restore"));
    pmnuRestore->setObjectName(QStringLiteral("pmnuRestore"));
    N1 = pmnuTrayIcon->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Quit1 = pmnuTrayIcon->addAction(QStringLiteral("Quit"));
    Quit1->setObjectName(QStringLiteral("Quit1"));
    Quit1->setStatusTip(QStringLiteral("pmnuQuit"));

    trayMenu_ = std::make_shared<TQtPopupMenu>(pmnuTrayIcon);
    TrayIcon1->SetPopupMenu(trayMenu_);
}

} // namespace zorvik::ConvTbl1
