// TfrmMain: construction from the design, the window's own handlers, the
// layout of the unit lists, and the view the conversion commands work on.
#include "TfrmMain.h"

#include "Application.h"
#include "Checked.h"
#include "ConvTbl2.h"
#include "FmxUtils.h"
#include "FormParts.h"
#include "NumberForms.h"
#include "QtNotificationArea.h"
#include "TrayIcon.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>
#include <iterator>

namespace zorvik::ConvTbl1 {

TfrmMain* frmMain = nullptr;

namespace {

const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);
const QColor Maroon(128, 0, 0);
const QColor Black(0, 0, 0);

// The controls' face: Arial, 12 pixels high (9 points at 96 dpi).
QFont Arial12() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    return font;
}

QFont CourierNew12() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(12);
    return font;
}

// Text colour of a label, check box or group box title (role WindowText) or
// of an edit box (role Text). An invalid colour keeps the system's.
void SetTextColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour.isValid() ? colour : QApplication::palette().color(role));
    widget->setPalette(palette);
}

// A label that sizes itself to its caption; the height stays the design's.
void AutoSize(QLabel* label, int height = 15) {
    label->resize(label->sizeHint().width(), height);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top,
                  const QColor& colour) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(Arial12());
    SetTextColour(label, QPalette::WindowText, colour);
    label->move(left, top);
    AutoSize(label);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& text, const QRect& bounds,
                    const QString& accessibleName) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setFont(Arial12());
    SetTextColour(edit, QPalette::Text, Red);
    edit->setGeometry(bounds);
    edit->setAccessibleName(accessibleName);
    return edit;
}

QListWidget* MakeList(QWidget* parent, const char* name, const QRect& bounds,
                      const QString& accessibleName) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setFont(CourierNew12());
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSortingEnabled(false);
    list->setGeometry(bounds);
    list->setAccessibleName(accessibleName);
    return list;
}

// Sizes shown on screen: a negative height of the layout shows as none.
void Place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
}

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
    CentreOnScreen();
    show();
}

TfrmMain::~TfrmMain() {
    if (frmMain == this) frmMain = nullptr;
}

void TfrmMain::CreateControls() {
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    // The window's own font; of the controls only btnCalc and pnlSeparateLine
    // keep it, the others set Arial or Courier New.
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPointSize(8);
    client_->setFont(windowFont);
    setCentralWidget(client_);
    client_->installEventFilter(this);

    lblFactor = MakeLabel(client_, "lblFactor",
                          QStringLiteral("Zorvik   (Source * Factor = Destination)"), 5, 11, Blue);
    lblFactor->setToolTip(QStringLiteral("Source * Factor = Destination"));
    lblCalcResult = MakeLabel(client_, "lblCalcResult", QStringLiteral("Result"), 317, 39, Blue);
    lblCalcResult->setToolTip(QStringLiteral("Result"));
    lblInputData = MakeLabel(client_, "lblInputData", QStringLiteral("Input Value"), 5, 39, Blue);

    gboxConversionItem = new QGroupBox(QStringLiteral("  Conversion Item  "), client_);
    gboxConversionItem->setObjectName(QStringLiteral("gboxConversionItem"));
    gboxConversionItem->setFont(Arial12());
    SetTextColour(gboxConversionItem, QPalette::WindowText, Maroon);
    gboxConversionItem->setGeometry(0, 148, 616, 256);
    groupHeight_ = 256;
    lblToItem = MakeLabel(gboxConversionItem, "lblToItem", QStringLiteral("Destination Item"), 220,
                          17, QColor());
    lblFromItem =
        MakeLabel(gboxConversionItem, "lblFromItem", QStringLiteral("Source Item"), 5, 17, Black);
    lboxSourceItem = MakeList(gboxConversionItem, "lboxSourceItem", QRect(5, 36, 244, 215),
                              QStringLiteral("Source Item"));
    lboxDestinationItem = MakeList(gboxConversionItem, "lboxDestinationItem",
                                   QRect(249, 36, 243, 215), QStringLiteral("Destination Item"));

    edtFactor =
        MakeEdit(client_, "edtFactor", QString(), QRect(288, 7, 161, 23), QStringLiteral("Factor"));

    cboxFE = new QCheckBox(QStringLiteral("F-E"), client_);
    cboxFE->setObjectName(QStringLiteral("cboxFE"));
    cboxFE->setFont(Arial12());
    cboxFE->setGeometry(457, 11, 41, 13);
    cboxFE->setToolTip(QStringLiteral("Float <-> Exponential Unit"));
    // The design's 13 pixels clip Qt's indicator; let the box keep its place
    // but be as tall as it needs to draw.
    cboxFE->resize(std::max(41, cboxFE->sizeHint().width()),
                   std::max(13, cboxFE->sizeHint().height()));

    btnCalc = new QPushButton(QStringLiteral("Calc"), client_);
    btnCalc->setObjectName(QStringLiteral("btnCalc"));
    btnCalc->setGeometry(241, 37, 60, 19);
    // Enter presses the focused Calc, as Space does; Qt's push buttons take
    // Enter only when auto-default, which outside a dialog none is.
    btnCalc->setAutoDefault(true);

    // The program writes its own default with the user's decimal mark, so
    // that Calc reads it back under any locale.
    edtInputData = MakeEdit(client_, "edtInputData",
                            QLatin1String("1") + QLatin1Char(DecimalMark) + QLatin1String("0"),
                            QRect(69, 37, 162, 23), QStringLiteral("Input Value"));

    pnlSeparateLine = new TPanel(client_, {});
    pnlSeparateLine->setObjectName(QStringLiteral("pnlSeparateLine"));
    pnlSeparateLine->setGeometry(1, 0, 479, 2);
    pnlSeparateLine->setFocusPolicy(Qt::NoFocus);
    pnlSeparateLine->setAccessibleName(QStringLiteral("Separator line"));

    QWidget::setTabOrder(lboxSourceItem, lboxDestinationItem);
    QWidget::setTabOrder(lboxDestinationItem, edtFactor);
    QWidget::setTabOrder(edtFactor, cboxFE);
    QWidget::setTabOrder(cboxFE, btnCalc);
    QWidget::setTabOrder(btnCalc, edtInputData);
}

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

// The notification-area icon, TrayIcon1, is created here: after the main
// menu and before the popup menu it shows, as the window's design orders its
// components. A refused icon (EOutOfResources) leaves the window's creation.
void TfrmMain::CreateTrayIcon() {
    TApplication& app = Application();
    TTrayApplicationLink link;
    link.Title = [&app] { return app.Title(); };
    link.Icon = [&app] { return app.Icon(); };
    link.TaskbarWindow = [&app] { return app.TaskbarWindow(); };
    link.SetOnMinimize = [&app](std::function<void()> handler) {
        app.OnMinimize = std::move(handler);
    };
    link.SetOnRestore = [&app](std::function<void()> handler) {
        app.OnRestore = std::move(handler);
    };
    link.Run = [&app](const std::function<void()>& handler) { app.Run(handler); };
    notificationArea_ = std::make_unique<TQtNotificationArea>(std::move(link));
    trayIcon_ = std::make_unique<TrayIcon::TTrayIcon>(nullptr, *notificationArea_);
    TrayIcon1 = trayIcon_.get();

    TrayIcon1->SetHint("Press Mouse Right Button");
    // The icon's own stored picture goes straight into its icon object, so
    // the tray goes on showing the program's icon.
    TrayIcon1->Icon()->SetImage(
        std::make_shared<TQtIconImage>(QIcon(QStringLiteral(":/zorvik/trayicon1.svg"))));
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
    notificationArea_->SetTrayMenu(pmnuTrayIcon);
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
}

void TfrmMain::SetClientSize(int width, int height) {
    if (QLayout* frame = layout()) frame->activate();
    const QSize around = size() - client_->size();
    resize(QSize(width, height) + around);
    if (QLayout* frame = layout()) frame->activate();
}

void TfrmMain::CentreOnScreen() {
    move(CentredOnScreen(*this));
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
    QMainWindow::changeEvent(event);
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

// Nothing is reported when no calculator starts.
void TfrmMain::mnuToolClick() {
    FmxUtils::LaunchFile(FmxUtils::FindCalculator(), {}, {});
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
