// Copying the window's read-outs, the result and the factor box, as a user
// does: selecting with the mouse, Ctrl+C while focused, Ctrl+C from the
// controls that have no text of their own, and the context menu's Copy;
// checked through the clipboard.
#include "GuiTest.h"
#include "UserInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class CopyTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        form->Length1->trigger();
        ClickItem(form->lboxSourceItem, "light year");
        ClickItem(form->lboxDestinationItem, "milimeter");
        form->edtInputData->setText("2.5");
        form->btnCalc->click();
        ASSERT_EQ(form->lblCalcResult->text(), "2.3651375E19");
        ASSERT_EQ(form->edtFactor->text(), "9.46055E18");
        QGuiApplication::clipboard()->setText("before");
    }

    static QString Clipboard() { return QGuiApplication::clipboard()->text(); }

    // A click gives the widget the focus as the user's would.
    void ClickToFocus(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(2, widget->height() / 2));
        QTRY_COMPARE(QApplication::focusWidget(), widget);
    }

    // The right button's context menu, with its entry of `objectName` clicked.
    void ContextMenuEntry(QWidget* widget, const QString& objectName) {
        bool clicked = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            QAction* action = menu->findChild<QAction*>(objectName);
            if (!action || !action->isEnabled()) {
                menu->close(); // fails below, rather than waiting on the menu
                return;
            }
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            clicked = true;
        });
        const QPoint at(2, widget->height() / 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        EXPECT_TRUE(clicked);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
};

TEST_F(CopyTest, CtrlCCopiesTheWholeResultOrItsSelection) {
    QLabel* result = form->lblCalcResult;
    ClickToFocus(result);
    QTest::keyClick(result, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), result->text());

    // A drag over the start of the text selects it; Ctrl+C copies just that.
    const QPoint middle(result->width() / 2, result->height() / 2);
    QTest::mousePress(result, Qt::LeftButton, {}, QPoint(0, middle.y()));
    QTest::mouseMove(result, middle);
    QTest::mouseRelease(result, Qt::LeftButton, {}, middle);
    ASSERT_TRUE(result->hasSelectedText());
    ASSERT_LT(result->selectedText().size(), result->text().size());
    EXPECT_TRUE(result->text().startsWith(result->selectedText()));
    QTest::keyClick(result, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), result->selectedText());
}

TEST_F(CopyTest, ContextMenuCopiesTheResult) {
    ContextMenuEntry(form->lblCalcResult, "edit-copy");
    EXPECT_EQ(Clipboard(), form->lblCalcResult->text());

    ContextMenuEntry(form->lblCalcResult, "select-all");
    EXPECT_EQ(form->lblCalcResult->selectedText(), form->lblCalcResult->text());
}

TEST_F(CopyTest, FactorBoxCopiesTheSameWays) {
    QLineEdit* factor = form->edtFactor;
    ClickToFocus(factor);
    factor->deselect();
    QTest::keyClick(factor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "9.46055E18");

    factor->setSelection(0, 4);
    QTest::keyClick(factor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "9.46");

    factor->deselect();
    QGuiApplication::clipboard()->setText("before");
    ContextMenuEntry(factor, "edit-copy");
    EXPECT_EQ(Clipboard(), "9.46055E18");

    factor->setSelection(5, 5);
    ContextMenuEntry(factor, "edit-copy");
    EXPECT_EQ(Clipboard(), "55E18");
}

// From the keyboard alone: the copy key on a control that has no text of
// its own copies the whole result (not the list's current unit); the edit
// boxes keep the key for their own text.
TEST_F(CopyTest, CopyKeyOnOtherControlsCopiesTheResult) {
    struct Case {
        QWidget* focus;
        QKeyCombination key;
        const char* copied;
    } cases[] = {
        {form->lboxSourceItem, Qt::ControlModifier | Qt::Key_C, "2.3651375E19"},
        {form->lboxDestinationItem, Qt::ControlModifier | Qt::Key_C, "2.3651375E19"},
        {form->cboxFE, Qt::ControlModifier | Qt::Key_C, "2.3651375E19"},
        {form->btnCalc, Qt::ControlModifier | Qt::Key_C, "2.3651375E19"},
        {form->btnCalc, Qt::ControlModifier | Qt::Key_Insert, "2.3651375E19"},
        {form->edtFactor, Qt::ControlModifier | Qt::Key_C, "9.46055E18"},
        // Tab into the input box selects its text; that is what it copies.
        {form->edtInputData, Qt::ControlModifier | Qt::Key_C, "2.5"},
    };
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus->objectName().toStdString() + " " +
                     QKeySequence(c.key).toString().toStdString());
        QGuiApplication::clipboard()->setText("before");
        c.focus->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), c.focus);
        QTest::keyClick(c.focus, c.key.key(), c.key.keyboardModifiers());
        EXPECT_EQ(Clipboard(), c.copied);
        EXPECT_EQ(form->cboxFE->isChecked(), false);
    }

    // A new class leaves no result to copy: the clipboard keeps its text.
    form->Mass1->trigger();
    ASSERT_EQ(form->lblCalcResult->text(), "Result");
    form->lboxSourceItem->setFocus();
    QGuiApplication::clipboard()->setText("before");
    QTest::keyClick(form->lboxSourceItem, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "before");
}

// The selectable result draws exactly as a plain label with its caption would.
TEST_F(CopyTest, ResultLooksAsAPlainLabel) {
    QLabel* result = form->lblCalcResult;
    QLabel plain(result->text());
    plain.setFont(result->font());
    plain.setPalette(result->palette());
    plain.setAlignment(result->alignment());
    plain.resize(result->size());
    EXPECT_EQ(plain.sizeHint(), result->sizeHint());
    const auto image = [](QWidget* widget) {
        return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    EXPECT_TRUE(image(&plain) == image(result));
}

// Copying changes no text and takes no place in the tab order.
TEST_F(CopyTest, CopyingChangesNothingElse) {
    const QString result = form->lblCalcResult->text(), factor = form->edtFactor->text();
    ClickToFocus(form->lblCalcResult);
    QTest::keyClick(form->lblCalcResult, Qt::Key_C, Qt::ControlModifier);
    ContextMenuEntry(form->edtFactor, "edit-copy");
    EXPECT_EQ(form->lblCalcResult->text(), result);
    EXPECT_EQ(form->edtFactor->text(), factor);
    EXPECT_EQ(form->lblCalcResult->focusPolicy(), Qt::ClickFocus);
}

} // namespace
