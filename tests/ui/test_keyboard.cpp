// The whole flow from the keyboard alone: menu mnemonics, the tab order, the
// list keys, Space on F-E, Enter and Space on Calc, Enter in the input box,
// Alt+A and File > Exit.
#include "GuiTest.h"
#include "UserInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

class KeyboardTest : public GuiTest {
protected:
    // A key as the user presses it: to whatever has the focus, else to the
    // open menu, else to the window.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::activePopupWidget();
        if (!target) target = QApplication::focusWidget();
        if (!target) target = form;
        QTest::keyClick(target, key, modifiers);
    }

    void Tab(QWidget* expected, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Press(Qt::Key_Tab, modifiers);
        ASSERT_EQ(QApplication::focusWidget(), expected)
            << "focus on "
            << (QApplication::focusWidget()
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : "nothing");
    }

    // The offscreen platform hands the activation to a menu when it pops up
    // and leaves it there once the menu has closed; on a desktop the window
    // keeps it. Give it back as the desktop would.
    void MenuClosed() {
        QApplication::processEvents();
        form->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), form);
    }

    // Down arrows until the list's current row shows `text`.
    void ArrowTo(QListWidget* list, const QString& text) {
        for (int i = 0;
             i <= list->count() && (!list->currentItem() || list->currentItem()->text() != text);
             ++i)
            Press(Qt::Key_Down);
        ASSERT_TRUE(list->currentItem());
        ASSERT_EQ(list->currentItem()->text(), text);
        ASSERT_TRUE(list->currentItem()->isSelected());
    }
};

// Long as one session through the keys, step after step, as a user goes.
TEST_F(KeyboardTest, WholeFlow) {
    FakeCalculator calculator;
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    // The first control of the tab order has the focus from the start.
    EXPECT_EQ(QApplication::focusWidget(), form->lboxSourceItem);

    // Alt+C opens Convert at its first item; one down is Length.
    Press(Qt::Key_C, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), form->nmuConvert);
    Press(Qt::Key_Down);
    ASSERT_EQ(form->nmuConvert->activeAction(), form->Length1);
    Press(Qt::Key_Return);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_NO_FATAL_FAILURE(MenuClosed());
    EXPECT_EQ(form->gboxConversionItem->title(), " Conversion Item : Length ");

    // Back in the window with the focus where it was: Tab goes round the
    // tab order once, back to the source list.
    const QList<QWidget*> round = {
        form->lboxDestinationItem, form->edtFactor,     form->cboxFE, form->btnCalc,
        form->edtInputData,        form->lboxSourceItem};
    for (QWidget* next : round)
        ASSERT_NO_FATAL_FAILURE(Tab(next));

    ASSERT_NO_FATAL_FAILURE(ArrowTo(form->lboxSourceItem, "inch"));
    EXPECT_EQ(form->edtFactor->text(), ""); // no destination yet
    ASSERT_NO_FATAL_FAILURE(Tab(form->lboxDestinationItem));
    ASSERT_NO_FATAL_FAILURE(ArrowTo(form->lboxDestinationItem, "milimeter"));
    EXPECT_EQ(form->edtFactor->text(), "25.4");

    ASSERT_NO_FATAL_FAILURE(Tab(form->edtFactor));
    ASSERT_NO_FATAL_FAILURE(Tab(form->cboxFE));
    Press(Qt::Key_Space);
    EXPECT_TRUE(form->cboxFE->isChecked());
    EXPECT_EQ(form->edtFactor->text(), "2.54E1");
    EXPECT_EQ(form->lblCalcResult->text(), "2.54E1"); // F-E runs Calc

    // A new input, then Enter on Calc; another, then Space on Calc.
    ASSERT_NO_FATAL_FAILURE(Tab(form->btnCalc));
    ASSERT_NO_FATAL_FAILURE(Tab(form->edtInputData));
    QTest::keyClicks(form->edtInputData, "2.5"); // the Tab selected the old text
    EXPECT_EQ(form->edtInputData->text(), "2.5");
    ASSERT_NO_FATAL_FAILURE(Tab(form->btnCalc, Qt::ShiftModifier));
    Press(Qt::Key_Return);
    EXPECT_EQ(form->lblCalcResult->text(), "6.35E1");
    ASSERT_NO_FATAL_FAILURE(Tab(form->edtInputData));
    QTest::keyClicks(form->edtInputData, "4");
    ASSERT_NO_FATAL_FAILURE(Tab(form->btnCalc, Qt::ShiftModifier));
    Press(Qt::Key_Space);
    EXPECT_EQ(form->lblCalcResult->text(), "1.016E2");

    // Alt+A runs the calculator command at once: it has no menu.
    Press(Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(calculator.Starts(), 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // Alt+F, then x: File > Exit.
    ASSERT_EQ(QApplication::focusWidget(), form->btnCalc);
    Press(Qt::Key_F, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), form->mnuFile);
    Press(Qt::Key_X);
    EXPECT_FALSE(form->isVisible());
}

// Enter in the input box is Calc's own command, its error box included;
// Enter in the factor box computes nothing, and Calc is never drawn as the
// default button.
TEST_F(KeyboardTest, EnterInTheInputBoxPressesCalc) {
    const struct {
        const char* Name;
        QLineEdit* Target;
        Qt::Key Key;
        const char* Input;
        const char* Result; // the result text afterwards
        const char* Error;  // the error box's text, if one shows
    } cases[] = {
        {"Return", form->edtInputData, Qt::Key_Return, "14.7", "373.38", nullptr},
        {"keypad Enter", form->edtInputData, Qt::Key_Enter, "2.5", "63.5", nullptr},
        {"Return, no number", form->edtInputData, Qt::Key_Return, "abc", "Result",
         "'abc' is not a valid floating point value."},
        {"Return in the factor box", form->edtFactor, Qt::Key_Return, "14.7", "Result", nullptr},
    };
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        form->Length1->trigger();
        ClickItem(form->lboxSourceItem, "inch");
        ClickItem(form->lboxDestinationItem, "milimeter");
        ASSERT_EQ(form->lblCalcResult->text(), "Result");
        form->edtInputData->setText(QString::fromLatin1(c.Input));
        c.Target->setFocus();
        if (c.Error) watchdog->Expect();
        QTest::keyClick(c.Target, c.Key);
        EXPECT_EQ(form->lblCalcResult->text(), c.Result);
        ASSERT_EQ(watchdog->Seen().size(), c.Error ? 1u : 0u);
        if (c.Error) {
            EXPECT_EQ(watchdog->Seen().back().Text, c.Error);
            EXPECT_EQ(watchdog->Seen().back().Icon, QMessageBox::Critical);
            watchdog = std::make_unique<ModalWatchdog>();
        }
        EXPECT_FALSE(form->btnCalc->isDefault());
    }
}

// After a class change neither list has a current row; the one with the
// focus still shows the focus mark, on the first row, and the other none.
// Compared from the lists' own pixels, with and without the focus.
TEST_F(KeyboardTest, TheFocusedListShowsTheFocusMarkAfterAClassChange) {
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    for (QListWidget* list : {form->lboxSourceItem, form->lboxDestinationItem}) {
        SCOPED_TRACE(list->objectName().toStdString());
        QListWidget* other =
            list == form->lboxSourceItem ? form->lboxDestinationItem : form->lboxSourceItem;
        list->setFocus();
        // A choice first, so that the class change has a current row to take.
        form->Length1->trigger();
        ClickItem(list, "inch");
        form->Area1->trigger();
        ASSERT_EQ(QApplication::focusWidget(), list);
        ASSERT_FALSE(list->currentIndex().isValid());
        const QRect firstRow = list->visualItemRect(list->item(0));
        const QImage focused = list->viewport()->grab().toImage();
        other->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), other);
        const QImage unfocused = list->viewport()->grab().toImage();
        const qreal ratio = focused.devicePixelRatio();
        const QRect pixels(firstRow.topLeft() * ratio, firstRow.size() * ratio);
        EXPECT_NE(focused.copy(pixels), unfocused.copy(pixels)) << "no focus mark on the first row";
        // Below the first row nothing changes: the mark is no selection.
        const QRect rest(0, pixels.bottom() + 1, focused.width(),
                         focused.height() - pixels.bottom() - 1);
        EXPECT_EQ(focused.copy(rest), unfocused.copy(rest));
        // And the first key still goes to the first row. (The focus coming
        // back gives the list a current row of its own: a new class takes it.)
        list->setFocus();
        form->Area1->trigger();
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_TRUE(list->item(0)->isSelected());
    }
}

} // namespace
