// TfrmMain's menus: the main menu (File, Convert, Calculator, Help) and the
// popup menu that the tray icon shows.
#include "ui/TfrmMain.h"

#include "trayicon/TrayIcon.h"
#include "trayicon/linux/QtNotificationArea.h"

#include <QMenu>
#include <QMenuBar>

#include <iterator>
#include <tuple>

namespace zorvik::ConvTbl1 {

namespace {

// The member that holds each Convert item, in the order of ClassCommands.
#define ZORVIK_ITEM_MEMBER(item, caption, tag) &TfrmMain::item,
// Both this array and the members it points to are expanded from ZORVIK_CONVERT_MENU, so an item
// added to that list gets its declaration and its entry here together.
constexpr QAction* TfrmMain::*ConvertItems[] = {ZORVIK_CONVERT_MENU(ZORVIK_ITEM_MEMBER)};
#undef ZORVIK_ITEM_MEMBER
// Compares the counts only; the order of the two lists has to be kept by hand, since
// CreateMainMenu pairs them by index.
static_assert(std::size(ConvertItems) == std::tuple_size_v<decltype(ClassCommands)>);

} // namespace

// Runs before BindEvents, which connects the actions made here.
void TfrmMain::CreateMainMenu() {
    mnuMain = new QMenuBar(this);
    mnuMain->setObjectName(QStringLiteral("mnuMain"));
    mnuMain->setAccessibleName(QStringLiteral("Main menu"));
    // The bar has to be in place before SetClientSize, which measures what surrounds the client
    // area and adds it to 616 by 404.
    setMenuBar(mnuMain);

    mnuFile = mnuMain->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    Exit1 = mnuFile->addAction(QStringLiteral("E&xit"));
    Exit1->setObjectName(QStringLiteral("Exit1"));

    nmuConvert = mnuMain->addMenu(QStringLiteral("&Convert"));
    nmuConvert->setObjectName(QStringLiteral("nmuConvert"));
    // BindEvents takes nmuConvert->actions()[i] for ClassCommands[i], so the menu starts with
    // these items and has no separator among them; one entry put ahead of them would make each
    // item run its predecessor's command.
    for (std::size_t i = 0; i < ClassCommands.size(); ++i) {
        QAction* item = nmuConvert->addAction(QString::fromUtf8(ClassCommands[i].MenuCaption));
        item->setObjectName(QLatin1String(ClassCommands[i].ItemName));
        this->*ConvertItems[i] = item;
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

// Needs CreateTrayIcon first, as TrayIcon1 and notificationArea_ are null until then.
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

    // The QMenu is the window's child, so it is deleted only after the members trayMenu_,
    // trayIcon_ and notificationArea_ are gone.
    trayMenu_ = std::make_shared<TQtPopupMenu>(pmnuTrayIcon);
    TrayIcon1->SetPopupMenu(trayMenu_);
    notificationArea_->SetTrayMenu(pmnuTrayIcon);
}

} // namespace zorvik::ConvTbl1
