// The main window: layout, design texts, menus, tab order, and the events
// that reach the conversion commands.
#include "GuiTest.h"
#include "UserInput.h"

#include "app/Application.h"
#include "conversion/ConvTbl1.h"
#include "numbers/NumberForms.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace zorvik;
using ConvTbl1::TfrmMain;

namespace {

// One window size and the geometry it must give. Each rectangle is relative to the control's
// parent, so the lists count from the group box and the group box from the client area. Worked for
// 616 x 404: the group box gets 404 - 75 = 329 of height and a list 329 - 53 = 276; half the width
// is 308, so a list is 308 - 10 = 298 wide and the right one starts at 308 + 5 = 313.
struct LayoutCase {
    int ClientWidth, ClientHeight;
    QRect Group, Source, Destination;
    // The destination label starts at the same x as the destination list, and the separator is one
    // pixel narrower than the client area: 616 gives 615.
    int ToItemLeft, SeparatorWidth;
};

// The first row is the design size; 617 is odd, so half the width rounds
// down; at 128 the lists have no height left; below it their computed
// height, and below 75 the group box's, is negative and shows as none.
const LayoutCase LayoutCases[] = {
    {616, 404, {0, 75, 616, 329}, {6, 48, 298, 276}, {313, 48, 298, 276}, 313, 615},
    {617, 404, {0, 75, 617, 329}, {6, 48, 298, 276}, {313, 48, 298, 276}, 313, 616},
    {616, 128, {0, 75, 616, 53}, {6, 48, 298, 0}, {313, 48, 298, 0}, 313, 615},
    {800, 100, {0, 75, 800, 25}, {6, 48, 390, 0}, {405, 48, 390, 0}, 405, 799},
    {616, 60, {0, 60, 616, 0}, {6, 48, 298, 0}, {313, 48, 298, 0}, 313, 615},
};

// One window goes through all the rows, so each layout starts from the one before it. A position
// that depended on the earlier size, and not just on the new one, would show here.
TEST_F(GuiTest, LayoutFollowsTheClientArea) {
    for (const LayoutCase& c : LayoutCases) {
        SCOPED_TRACE(testing::Message() << c.ClientWidth << " x " << c.ClientHeight);
        form->SetClientSize(c.ClientWidth, c.ClientHeight);
        // The rows are exact to the pixel, so the size must really have been taken before any
        // geometry is compared. A window held at some minimum size would otherwise fail each line
        // below for the wrong reason.
        ASSERT_EQ(form->ClientArea()->size(), QSize(c.ClientWidth, c.ClientHeight));
        EXPECT_EQ(form->gboxConversionItem->geometry(), c.Group);
        EXPECT_EQ(form->lboxSourceItem->geometry(), c.Source);
        EXPECT_EQ(form->lboxDestinationItem->geometry(), c.Destination);
        EXPECT_EQ(form->lblFromItem->pos(), QPoint(6, 17));
        EXPECT_EQ(form->lblToItem->pos(), QPoint(c.ToItemLeft, 17));
        EXPECT_EQ(form->pnlSeparateLine->geometry(), QRect(1, 0, c.SeparatorWidth, 2));
        // The controls above the group box keep their design places.
        EXPECT_EQ(form->edtFactor->geometry(), QRect(288, 7, 161, 23));
        EXPECT_EQ(form->btnCalc->geometry(), QRect(241, 37, 60, 19));
        EXPECT_EQ(form->edtInputData->geometry(), QRect(69, 37, 162, 23));
    }
}

TEST_F(GuiTest, DesignTextsAtStart) {
    EXPECT_EQ(form->windowTitle(), "Conversion");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->lblFactor->text(), "Zorvik   (Source * Factor = Destination)");
    EXPECT_EQ(form->lblCalcResult->text(), "Result");
    EXPECT_EQ(form->lblInputData->text(), "Input Value");
    EXPECT_EQ(form->gboxConversionItem->title(), "  Conversion Item  ");
    EXPECT_EQ(form->lblToItem->text(), "Destination Item");
    EXPECT_EQ(form->lblFromItem->text(), "Source Item");
    EXPECT_EQ(form->edtFactor->text(), "");
    EXPECT_EQ(form->edtInputData->text(), "1.0");
    EXPECT_EQ(form->cboxFE->text(), "F-E");
    EXPECT_FALSE(form->cboxFE->isChecked());
    EXPECT_EQ(form->btnCalc->text(), "Calc");
    EXPECT_EQ(form->lboxSourceItem->count(), 0);
    EXPECT_EQ(form->lboxDestinationItem->count(), 0);

    // Hints on exactly three controls.
    EXPECT_EQ(form->lblFactor->toolTip(), "Source * Factor = Destination");
    EXPECT_EQ(form->lblCalcResult->toolTip(), "Result");
    EXPECT_EQ(form->cboxFE->toolTip(), "Float <-> Exponential Unit");
    // The search is recursive, so a hint set on a part inside a control, such as a list's
    // viewport, fails as well.
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (w != form->lblFactor && w != form->lblCalcResult && w != form->cboxFE) {
            EXPECT_TRUE(w->toolTip().isEmpty()) << w->objectName().toStdString();
        }
    }
}

TEST_F(GuiTest, InputDefaultIsWrittenWithTheDecimalMark) {
    // The mark has to be set before the new window is made: the default input is written with the
    // mark in force at that time, and the fixture's own window already holds its text.
    DecimalMark = ',';
    EXPECT_EQ(NewMainWindow().edtInputData->text(), "1,0");
}

// Menu entries as one comparable list. A separator is written as "-", so that its place between
// the commands is checked along with their texts.
QStringList Texts(const QList<QAction*>& actions) {
    QStringList texts;
    for (QAction* a : actions)
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

TEST_F(GuiTest, MenusFollowTheDesign) {
    EXPECT_EQ(Texts(form->mnuMain->actions()),
              QStringList({"&File", "&Convert", "C&alculator", "&Help"}));
    EXPECT_EQ(form->mnuTool->menu(), nullptr); // a command, not a menu
    EXPECT_EQ(Texts(form->mnuFile->actions()), QStringList({"E&xit"}));
    EXPECT_EQ(Texts(form->Help1->actions()), QStringList({"Contents", "&About..."}));
    EXPECT_EQ(Texts(form->pmnuTrayIcon->actions()), QStringList({"Restore", "-", "Quit"}));
    EXPECT_EQ(form->Quit1->statusTip(), "pmnuQuit");

    const QList<QAction*> convert = form->nmuConvert->actions();
    // Both loops index the menu by table row, so the sizes must agree first. The test stops here
    // if an entry is missing, before an index could run past the end.
    ASSERT_EQ(convert.size(), static_cast<qsizetype>(ConvTbl1::ClassCommands.size()));
    for (std::size_t i = 0; i < ConvTbl1::ClassCommands.size(); ++i) {
        EXPECT_EQ(convert[static_cast<qsizetype>(i)]->text(),
                  ConvTbl1::ClassCommands[i].MenuCaption);
        EXPECT_EQ(convert[static_cast<qsizetype>(i)]->objectName(),
                  ConvTbl1::ClassCommands[i].ItemName);
    }
    // The doubled ampersand shows as a single one; a lone & would turn the next character into a
    // mnemonic.
    EXPECT_EQ(form->Pressure1->text(), "Pressure && Stress");
    EXPECT_EQ(form->Acceleration1, convert[5]);
    // Each named item is the menu entry of its own table row.
    const std::pair<const char*, QAction*> named[] = {
#define NAMED_ITEM(item, caption, tag) {#item, form->item},
        ZORVIK_CONVERT_MENU(NAMED_ITEM)
#undef NAMED_ITEM
    };
    // The named items come from the menu macro and the rows from ClassCommands. Equal sizes plus
    // the same action at each index show that the two lists agree in order, not only in content.
    ASSERT_EQ(std::size(named), ConvTbl1::ClassCommands.size());
    for (std::size_t i = 0; i < std::size(named); ++i)
        EXPECT_EQ(named[i].second, convert[static_cast<qsizetype>(i)]) << named[i].first;
}

TEST_F(GuiTest, TabOrder) {
    const QList<QWidget*> expected = {form->lboxSourceItem, form->lboxDestinationItem,
                                      form->edtFactor,      form->cboxFE,
                                      form->btnCalc,        form->edtInputData};
    QList<QWidget*> order;
    QWidget* w = form->lboxSourceItem;
    // The focus chain is a ring, so the walk ends when it meets its first widget again. The test
    // comes after the step because the walk also begins on that widget.
    do {
        // The chain also holds labels, viewports and other widgets that Tab skips. Kept are those
        // that accept Tab, are not hidden within the window, and lie inside it; the window itself
        // is not its own ancestor and drops out.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(form) && form->isAncestorOf(w))
            order << w;
        w = w->nextInFocusChain();
    } while (w != form->lboxSourceItem);
    EXPECT_EQ(order, expected);
}

TEST_F(GuiTest, EveryControlHasAnAccessibleName) {
    for (QWidget* w : form->ClientArea()->findChildren<QWidget*>()) {
        if (w->parentWidget() != form->ClientArea() &&
            w->parentWidget() != form->gboxConversionItem)
            continue; // parts inside a control (scroll bars, viewports)
        // The interface belongs to Qt's accessibility cache, so it is not deleted here.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << w->objectName().toStdString();
    }
}

TEST_F(GuiTest, CalculatorStartsEachTimeAndAltAReachesIt) {
    FakeCalculator calculator;
    form->mnuTool->trigger();
    // The calculator is a separate process whose start is noticed some time after the command
    // returns, hence the polling. The count runs on, so 2 below means that a second process was
    // started.
    QTRY_COMPARE(calculator.Starts(), 1);
    form->activateWindow();
    // Mnemonics work only in the active window; without this wait the key could arrive too early
    // and do nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QTest::keyClick(form, Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(calculator.Starts(), 2);
}

TEST_F(GuiTest, CalculatorStartsInTheHomeDirectoryWhereverWeWereStarted) {
    FakeCalculator calculator;
    const QString started = QDir::currentPath();
    const QByteArray oldHome = qgetenv("HOME");
    QTemporaryDir home;
    QTemporaryDir elsewhere;
    // Home, the current directory and the directory the tests began in are three different places,
    // so the directory reported can match only one of them.
    qputenv("HOME", home.path().toUtf8());
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    form->mnuTool->trigger();
    // Leave the temporary directory before it is removed at the end of the test. The changes need
    // to last only while the command runs; the wait for the calculator comes after they are
    // undone.
    QDir::setCurrent(started);
    qputenv("HOME", oldHome);
    QTRY_COMPARE(calculator.Starts(), 1);
    // Canonical paths, because the temporary folder may be reached through a symbolic link and the
    // process would then report the resolved name.
    EXPECT_EQ(QDir(calculator.Directories().first()).canonicalPath(),
              QDir(home.path()).canonicalPath());
}

TEST_F(GuiTest, NoCalculatorOnPathReportsNothing) {
    const QByteArray oldPath = qgetenv("PATH");
    QTemporaryDir empty;
    // An empty directory as the whole search path means that no calculator can be found, whatever
    // the machine has installed.
    qputenv("PATH", empty.path().toUtf8());
    form->mnuTool->trigger();
    // A failed start may be reported only once the event loop runs, so the loop gets time before
    // the path is put back.
    QTest::qWait(100); // the watchdog would catch a box
    qputenv("PATH", oldPath);
}

TEST_F(GuiTest, ClassCommandFillsBothListsAndUserChoicesRunTheCommands) {
    form->Length1->trigger();
    EXPECT_EQ(form->gboxConversionItem->title(), " Conversion Item : Length ");
    EXPECT_EQ(form->lboxSourceItem->count(), 16);
    EXPECT_EQ(form->lboxDestinationItem->count(), 16);
    EXPECT_TRUE(form->lboxSourceItem->selectedItems().isEmpty());
    EXPECT_TRUE(form->lboxDestinationItem->selectedItems().isEmpty());

    ClickItem(form->lboxSourceItem, "inch");
    EXPECT_EQ(form->edtFactor->text(), ""); // no destination yet
    ClickItem(form->lboxDestinationItem, "milimeter");
    EXPECT_EQ(form->edtFactor->text(), "25.4");
    form->btnCalc->click();
    EXPECT_EQ(form->lblCalcResult->text(), "25.4");
    form->cboxFE->click();
    EXPECT_EQ(form->edtFactor->text(), "2.54E1");

    // The keyboard chooses as well as the mouse: one row down from "inch".
    form->lboxSourceItem->setFocus();
    QTest::keyClick(form->lboxSourceItem, Qt::Key_Down);
    // Which unit follows "inch" is left to the table; it is enough that the factor changed, which
    // shows that the key ran the list command.
    EXPECT_NE(form->edtFactor->text(), "2.54E1");

    // Resizing moves the lists but keeps their content and selection.
    const int selected = form->lboxSourceItem->currentRow();
    form->SetClientSize(700, 300);
    EXPECT_EQ(form->lboxSourceItem->count(), 16);
    EXPECT_EQ(form->lboxSourceItem->currentRow(), selected);

    // A new class starts a new pair, as the window starts, and empties the
    // selections without running the list commands (which would store a
    // factor again); F-E and the input stay as the user left them.
    form->edtInputData->setText("2.5");
    form->Pressure1->trigger();
    EXPECT_EQ(form->gboxConversionItem->title(), " Conversion Item : Pressure && Stress ");
    EXPECT_EQ(form->lboxSourceItem->count(), 19);
    EXPECT_TRUE(form->lboxSourceItem->selectedItems().isEmpty());
    EXPECT_EQ(form->edtFactor->text(), "");
    EXPECT_EQ(form->lblCalcResult->text(), "Result");
    // Both stored factors are checked besides the texts, since Calc works from them and not from
    // what the factor box shows.
    EXPECT_EQ(ConvTbl1::SourceFactor, 0);
    EXPECT_EQ(ConvTbl1::DestinationFactor, 0);
    EXPECT_TRUE(form->cboxFE->isChecked());
    EXPECT_EQ(form->edtInputData->text(), "2.5");
}

// Once a unit is chosen the list keeps a choice: a Ctrl+click or Ctrl+Space
// on the chosen unit must not clear it, or the factor box would stop
// following the destination while Calc goes on using the stored factor.
TEST_F(GuiTest, AChosenUnitStaysChosen) {
    const struct {
        const char* Way;
        std::function<void(QListWidget*)> Do;
    } cases[] = {
        {"Ctrl+click",
         [](QListWidget* list) { CtrlClickItem(list, list->selectedItems().first()->text()); }},
        {"Ctrl+Space",
         [](QListWidget* list) {
             list->setFocus();
             // Ctrl+Space acts on the current row, which is the unit clicked last in that list.
             QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Way);
        NewMainWindow();
        form->Length1->trigger();
        ClickItem(form->lboxSourceItem, "inch");
        ClickItem(form->lboxDestinationItem, "milimeter");
        ASSERT_EQ(form->edtFactor->text(), "25.4");
        c.Do(form->lboxSourceItem);
        EXPECT_EQ(form->lboxSourceItem->selectedItems().size(), 1);
        ClickItem(form->lboxDestinationItem, "foot");
        // 25.4 / 304.8 = 1 / 12. Had the source choice been lost, the box would still show 25.4.
        // The input is 1.0, so Calc gives the same number.
        EXPECT_EQ(form->edtFactor->text(), "0.0833333333333333"); // inch / foot
        form->btnCalc->click();
        EXPECT_EQ(form->lblCalcResult->text(), "0.0833333333333333");
        // The same holds for the destination list, and choosing another unit
        // still works.
        c.Do(form->lboxDestinationItem);
        EXPECT_EQ(form->lboxDestinationItem->selectedItems().size(), 1);
        ClickItem(form->lboxSourceItem, "foot");
        EXPECT_EQ(form->edtFactor->text(), "1");
    }
}

// Input goes into the input box; with ChooseUnits false, Calc is pressed while no unit is chosen.
// Expected is the whole text of the error box.
struct ErrorCase {
    const char* Input;
    bool ChooseUnits;
    QString Expected;
};

TEST_F(GuiTest, ErrorsAndMessagesShowInTheirBoxes) {
    const QString title = Application().Title();
    const ErrorCase cases[] = {
        {"abc", true, "'abc' is not a valid floating point value."},
        {"1.0", false, "Invalid floating point operation."},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.Input);
        NewMainWindow();
        // The conversion state lives in the ConvTbl1 namespace and not in the window, so it is
        // reset on its own; otherwise the units of the first row could serve the second.
        ConvTbl1::ResetConversionState();
        if (c.ChooseUnits) {
            form->Length1->trigger();
            ClickItem(form->lboxSourceItem, "inch");
            // Inch to inch is a valid pair, so only the text "abc" can cause the error. In the
            // other row the number is good and the missing units cause it.
            ClickItem(form->lboxDestinationItem, "inch");
        }
        form->edtInputData->setText(c.Input);
        const QString before = form->lblCalcResult->text();
        // Announced before the click, because the box is modal: the click returns only after the
        // box has been closed.
        watchdog->Expect();
        form->btnCalc->click();
        ASSERT_EQ(watchdog->Seen().size(), 1u);
        const TSeenBox box = watchdog->Seen().back();
        EXPECT_EQ(box.Title, title);
        EXPECT_EQ(box.Text, c.Expected);
        EXPECT_EQ(box.Icon, QMessageBox::Critical);
        EXPECT_EQ(box.Buttons, 1);
        EXPECT_EQ(form->lblCalcResult->text(), before);
        // A new watchdog starts with an empty record, so the size of 1 checked in each round
        // counts that round's box alone.
        watchdog = std::make_unique<ModalWatchdog>();
    }

    // F-E before any destination: the simple message box, with no icon; the
    // box keeps its new state.
    watchdog->Expect();
    // This relies on the last row above having chosen no units: its window is still in use and has
    // no destination.
    form->cboxFE->click();
    ASSERT_EQ(watchdog->Seen().size(), 1u);
    EXPECT_EQ(watchdog->Seen()[0].Text, "Select Item !");
    EXPECT_EQ(watchdog->Seen()[0].Title, title);
    EXPECT_EQ(watchdog->Seen()[0].Icon, QMessageBox::NoIcon);
    EXPECT_TRUE(form->cboxFE->isChecked());
}

TEST_F(GuiTest, LocaleChangeReReadsTheDecimalMark) {
    // A mark that no locale uses, so finding '.' afterwards proves that it was read again. The
    // event is sent directly and handled before sendEvent returns.
    DecimalMark = '#';
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(form, &change);
    EXPECT_EQ(DecimalMark, '.'); // the tests run under LC_ALL=C
}

TEST_F(GuiTest, ExitAndQuitCloseTheWindow) {
    // Pointers to members, since each round makes a new window: they are applied to the current
    // form, where plain action pointers would belong to an earlier one.
    for (QAction* TfrmMain::*command : {&TfrmMain::Exit1, &TfrmMain::Quit1}) {
        NewMainWindow();
        SCOPED_TRACE((form->*command)->text().toStdString());
        (form->*command)->trigger();
        EXPECT_FALSE(form->isVisible());
    }
}

TEST_F(GuiTest, RestoreBringsTheWindowBack) {
    form->showMinimized();
    // Restore has two states to undo, minimized and hidden, and each is tried on its own.
    form->pmnuRestore->trigger();
    EXPECT_FALSE(form->isMinimized());
    form->hide();
    form->pmnuRestore->trigger();
    EXPECT_TRUE(form->isVisible());
}

} // namespace

namespace {

TEST_F(GuiTest, CatalogueErrorIsReportedAndTheWindowStillOpens) {
    // This loader answers one id with a text that is no number and all others with an empty
    // string. The expected message shows that this entry is read as an integer.
    ConvTbl3::SetStringLoader(
        [](std::uint16_t id, std::size_t) -> std::string { return id == 65001 ? "many" : ""; });
    // The error comes up while the window is being made, so the box must be expected before that
    // call.
    watchdog->Expect();
    NewMainWindow();
    // Taken away before the first ASSERT, which could end the test early and leave this loader in
    // place for the tests that follow.
    ConvTbl3::SetStringLoader(nullptr);
    ASSERT_EQ(watchdog->Seen().size(), 1u);
    EXPECT_EQ(watchdog->Seen()[0].Text, "'many' is not a valid integer value.");
    EXPECT_EQ(watchdog->Seen()[0].Icon, QMessageBox::Critical);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->lboxSourceItem->count(), 0);
}

} // namespace
