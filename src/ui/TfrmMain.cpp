// TfrmMain: construction in the design's order, the binding of events to
// handlers, the window's own handlers, the layout of the unit lists, and the
// view the conversion commands work on. The controls, the menus and the tray
// binding are built in TfrmMainControls.cpp, TfrmMainMenus.cpp and
// TfrmMainTray.cpp.
#include "ui/TfrmMain.h"

#include "app/Application.h"
#include "base/Checked.h"
#include "numbers/NumberForms.h"
#include "trayicon/TrayIcon.h"
#include "trayicon/linux/QtNotificationArea.h"
#include "ui/Centring.h"
#include "ui/ConvTbl2.h"
#include "ui/FmxUtils.h"
#include "ui/FormParts.h"
#include "ui/ReadableColours.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

namespace zorvik::ConvTbl1 {

TfrmMain* frmMain = nullptr;

namespace {

// Sizes shown on screen: a negative height of the layout shows as none.
void Place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
}

} // namespace

// One of the unit lists as the class selection and the commands see it. A
// selection the program makes is marked, so that only the user's own choices
// run the list commands.
class TfrmMain::TListAdapter : public IUnitList {
public:
    TListAdapter(QListWidget* list, int& programSelecting)
        : list_(list), programSelecting_(programSelecting) {}

    void Clear() override {
        Marked marked(programSelecting_);
        list_->clear();
    }
    void Append(const std::string& text) override {
        Marked marked(programSelecting_);
        list_->addItem(QString::fromStdString(text));
    }
    void SetSelectedIndex(int index) override {
        Marked marked(programSelecting_);
        if (index < 0) {
            list_->clearSelection();
            list_->setCurrentRow(-1);
        } else {
            list_->setCurrentRow(index);
        }
    }
    int SelectedIndex() const override {
        const QList<QListWidgetItem*> selected = list_->selectedItems();
        return selected.isEmpty() ? -1 : list_->row(selected.first());
    }

private:
    struct Marked {
        explicit Marked(int& count) : count_(count) { ++count_; }
        ~Marked() { --count_; }
        int& count_;
    };
    QListWidget* list_;
    int& programSelecting_;
};

TfrmMain::TfrmMain() {
    // Handlers that run while the window is built reach it through frmMain.
    frmMain = this;
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Conversion"));
    // Its own icon, set before the window exists, is written into it once;
    // the application's would be written twice (see
    // TApplication::GiveIconToLaterWindows).
    setWindowIcon(Application().Icon());

    CreateControls();
    CreateMainMenu();
    CreateTrayIcon();
    CreatePopupMenu();

    sourceList_ = std::make_unique<TListAdapter>(lboxSourceItem, programSelecting_);
    destinationList_ = std::make_unique<TListAdapter>(lboxDestinationItem, programSelecting_);
    commands_ = std::make_unique<TConversionCommands>(*this, *sourceList_, *destinationList_);
    BindEvents();

    SetClientSize(616, 404);
    FormCreate();
    CentreOnScreen(*this);
    show();
}

TfrmMain::~TfrmMain() {
    if (frmMain == this) frmMain = nullptr;
}

void TfrmMain::BindEvents() {
    TApplication& app = Application();
    auto bind = [&app, this](QAction* action, void (TfrmMain::*handler)()) {
        connect(action, &QAction::triggered, this,
                [&app, this, handler] { app.Run([this, handler] { (this->*handler)(); }); });
    };
    bind(Exit1, &TfrmMain::Exit1Click);
    bind(Quit1, &TfrmMain::Quit1Click);
    bind(pmnuRestore, &TfrmMain::pmnuRestoreClick);
    bind(About1, &TfrmMain::About1Click);
    bind(mnuTool, &TfrmMain::mnuToolClick);

    const QList<QAction*> classItems = nmuConvert->actions();
    for (std::size_t i = 0; i < ClassCommands.size(); ++i) {
        const TCommand handler = ClassCommands[i].Handler;
        connect(
            classItems[static_cast<qsizetype>(i)], &QAction::triggered, this,
            [&app, this, handler] { app.Run([this, handler] { (commands_.get()->*handler)(); }); });
    }

    // Every selection the user makes, by mouse or keyboard, runs the list's
    // command; the program's own refills and resets do not.
    auto bindList = [&app, this](QListWidget* list, TCommand handler) {
        connect(list, &QListWidget::itemSelectionChanged, this, [&app, this, list, handler] {
            if (programSelecting_ > 0 || list->selectedItems().isEmpty()) return;
            app.Run([this, handler] { (commands_.get()->*handler)(); });
        });
    };
    bindList(lboxSourceItem, &TConversionCommands::lboxSourceItemClick);
    bindList(lboxDestinationItem, &TConversionCommands::lboxDestinationItemClick);

    // toggled, not clicked: a keyboard or screen-reader toggle counts too, and
    // the command reads the box's new state.
    connect(cboxFE, &QCheckBox::toggled, this,
            [&app, this] { app.Run([this] { commands_->cboxFEClick(); }); });
    connect(btnCalc, &QPushButton::clicked, this,
            [&app, this] { app.Run([this] { commands_->btnCalcClick(); }); });
    // Enter in the input box presses Calc, the way a user who has just typed
    // a value expects; the button itself stays as drawn, never the default.
    connect(edtInputData, &QLineEdit::returnPressed, btnCalc, &QAbstractButton::click);
}

void TfrmMain::SetClientSize(int width, int height) {
    if (QLayout* frame = layout()) frame->activate();
    const QSize around = size() - client_->size();
    resize(QSize(width, height) + around);
    if (QLayout* frame = layout()) frame->activate();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) {
        AlignGroupBox();
        Application().Run([this] { FormResize(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::changeEvent(QEvent* event) {
    // The user changed the locale: Calc reads and writes numbers with the new
    // decimal mark from now on.
    if (event->type() == QEvent::LocaleChange) LoadNumberSettings();
    // The system's colours changed (a new theme, a dark mode): the design's
    // colours are worked out again for the new window colour.
    if (event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::ApplicationPaletteChange) {
        FollowWindowText();
        FollowDesignColours(this);
    }
    QMainWindow::changeEvent(event);
}

// Exit, Quit, the close box and the system menu all arrive here; the window
// always agrees, and its closing ends the program.
void TfrmMain::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) Application().MainFormClosed(this);
}

// The group box keeps to the bottom edge of the client area at its full width.
void TfrmMain::AlignGroupBox() {
    const int shown = std::max(groupHeight_, 0);
    Place(gboxConversionItem, 0, client_->height() - shown, client_->width(), shown);
}

void TfrmMain::FormResize() {
    const int clientHeight = client_->height();
    const int clientWidth = client_->width();

    groupHeight_ = CheckedSub(clientHeight, 75);
    AlignGroupBox();
    const int groupWidth = gboxConversionItem->width();
    const int half = groupWidth / 2;
    constexpr int listTop = 48;

    const int listHeight = CheckedSub(CheckedSub(groupHeight_, listTop), 5);
    const int listWidth = CheckedSub(half, 10);
    Place(lboxSourceItem, 6, listTop, listWidth, listHeight);
    Place(lboxDestinationItem, CheckedAdd(half, 5), listTop, listWidth, listHeight);
    lblFromItem->move(6, lblFromItem->y());
    lblToItem->move(CheckedAdd(half, 5), lblToItem->y());
    pnlSeparateLine->resize(CheckedSub(clientWidth, 1), pnlSeparateLine->height());
}

void TfrmMain::Exit1Click() {
    close();
}

void TfrmMain::Quit1Click() {
    close();
}

// Brings the taskbar entry and the window back from the notification area.
void TfrmMain::pmnuRestoreClick() {
    TrayIcon1->RestoreFromTray();
}

void TfrmMain::About1Click() {
    if (ConvTbl2::AboutBox) ConvTbl2::AboutBox->ShowAbout();
}

// The calculator works in one fixed directory, the user's home. Nothing is
// reported when no calculator starts.
void TfrmMain::mnuToolClick() {
    FmxUtils::LaunchFile(FmxUtils::FindCalculator(), {}, FmxUtils::CalculatorDirectory());
}

// A catalogue that fails to load is reported; the window still opens.
void TfrmMain::FormCreate() {
    Application().Run([this] { commands_->FormCreate(); });
}

int TfrmMain::SourceSelectedIndex() const {
    return sourceList_->SelectedIndex();
}

int TfrmMain::DestinationSelectedIndex() const {
    return destinationList_->SelectedIndex();
}

void TfrmMain::SetFactorText(const std::string& text) {
    edtFactor->setText(QString::fromStdString(text));
}

std::string TfrmMain::InputText() const {
    return edtInputData->text().toStdString();
}

void TfrmMain::SetResultText(const std::string& text) {
    lblCalcResult->setText(QString::fromStdString(text));
    AutoSize(lblCalcResult);
}

void TfrmMain::SetClassCaption(const std::string& caption) {
    gboxConversionItem->setTitle(QString::fromStdString(caption));
}

bool TfrmMain::FEChecked() const {
    return cboxFE->isChecked();
}

void TfrmMain::ShowMessage(const std::string& text) {
    Application().MessageBox(QString::fromStdString(text));
}

} // namespace zorvik::ConvTbl1
