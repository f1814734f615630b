// TfrmMain: the main window. It places the conversion commands' controls,
// builds the menus, lays the two unit lists out on resize and binds every
// event to its handler; the commands themselves live in TConversionCommands.
#pragma once

#include "conversion/ConvTbl1.h"
#include "ui/Panel.h"

#include <QFont>
#include <QMainWindow>
#include <QVariantMap>

#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;

namespace zorvik {
class TQtNotificationArea;
class TQtPopupMenu;
namespace TrayIcon {
class TTrayIcon;
}
} // namespace zorvik

namespace zorvik::ConvTbl1 {

class TfrmMain : public QMainWindow, public IConversionView {
    Q_OBJECT
public:
    TfrmMain();
    ~TfrmMain() override;

    // The faces the window's controls use, the application's default among
    // them (the menu bar's). Any thread may read them.
    static std::vector<QFont> Faces();

    // The window's components, in the order of its design.
    QMenuBar* mnuMain = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* nmuConvert = nullptr;
    QAction* mnuTool = nullptr;
    QMenu* Help1 = nullptr;
    QAction* About1 = nullptr;
    QGroupBox* gboxConversionItem = nullptr;
    QLabel* lblToItem = nullptr;
    QLabel* lblFromItem = nullptr;
    QListWidget* lboxSourceItem = nullptr;
    QListWidget* lboxDestinationItem = nullptr;
    // The Convert menu's items, Mass1 to VolumeTime1, one per class command.
#define ZORVIK_CONVERT_ITEM(item, caption, tag) QAction* item = nullptr;
    ZORVIK_CONVERT_MENU(ZORVIK_CONVERT_ITEM)
#undef ZORVIK_CONVERT_ITEM
    TrayIcon::TTrayIcon* TrayIcon1 = nullptr; // the notification-area icon
    TQtNotificationArea* NotificationArea() const {
        return notificationArea_.get();
    }
    QMenu* pmnuTrayIcon = nullptr;
    QAction* pmnuRestore = nullptr;
    QAction* N1 = nullptr;
    QAction* Quit1 = nullptr;
    QAction* mnuContents = nullptr;
    QLabel* lblFactor = nullptr;
    QLineEdit* edtFactor = nullptr;
    QCheckBox* cboxFE = nullptr;
    QLabel* lblCalcResult = nullptr;
    QPushButton* btnCalc = nullptr;
    QLineEdit* edtInputData = nullptr;
    QLabel* lblInputData = nullptr;
    TPanel* pnlSeparateLine = nullptr;

    // The window's own handlers.
    void Exit1Click();
    void Quit1Click();
    void pmnuRestoreClick();
    void About1Click();
    void mnuToolClick();
    void FormCreate();
    void FormResize();

    // Another start's request: the window back from the tray or a minimize
    // and to the front, with the desktop's token from `platformData`.
    void BringToFront(const QVariantMap& platformData);

    // The area under the menu bar, where the design's coordinates count from.
    QWidget* ClientArea() const {
        return client_;
    }
    // Resizes the window so that its client area gets this size.
    void SetClientSize(int width, int height);
    // Takes the icon out of the notification area, as destroying the window
    // does, for a program that ends without destroying its windows.
    void RemoveTrayIcon();

    TConversionCommands& Commands() {
        return *commands_;
    }

    // IConversionView
    int SourceSelectedIndex() const override;
    int DestinationSelectedIndex() const override;
    void SetFactorText(const std::string& text) override;
    std::string InputText() const override;
    void SetResultText(const std::string& text) override;
    void SetClassCaption(const std::string& caption) override;
    bool FEChecked() const override;
    void ShowMessage(const std::string& text) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class TListAdapter;

    void CreateControls();
    void CreateResultLabels();
    void CreateConversionItem();
    void CreateEntryControls();
    void ChainTabOrderAndCopying();
    void CreateMainMenu();
    void CreateTrayIcon();
    void CreatePopupMenu();
    void BindEvents();
    void FollowWindowText();
    void AlignGroupBox();

    QWidget* client_ = nullptr;
    int groupHeight_ = 0;      // may be negative at tiny sizes; shown as 0
    int programSelecting_ = 0; // > 0 while the program itself refills or selects the lists
    std::unique_ptr<TListAdapter> sourceList_;
    std::unique_ptr<TListAdapter> destinationList_;
    std::unique_ptr<TConversionCommands> commands_;
    // The icon goes before the notification area it lives in.
    std::unique_ptr<TQtNotificationArea> notificationArea_;
    std::unique_ptr<TrayIcon::TTrayIcon> trayIcon_;
    std::shared_ptr<TQtPopupMenu> trayMenu_;
};

extern TfrmMain* frmMain;

} // namespace zorvik::ConvTbl1
