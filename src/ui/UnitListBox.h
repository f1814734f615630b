// TUnitListBox: the list control of the two unit lists. Once the user has
// chosen a unit, the list always shows one as chosen: Qt's single-selection
// list would let Ctrl+click or Ctrl+Space clear the choice, and the factor box
// would then stop following the other list while Calc still uses the stored
// factor. Only the program itself (a new class) empties the selection.
// A list with the focus but no current row (right after a new class) still
// shows the focus mark, on the first row, where the first key goes.
#pragma once

#include <QFocusEvent>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace zorvik {

class TUnitListBox : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override {
        const QItemSelectionModel::SelectionFlags flags =
            QListWidget::selectionCommand(index, event);
        const bool removes = flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle |
                                      QItemSelectionModel::Clear);
        if (removes && (!index.isValid() || selectionModel()->isSelected(index)))
            return QItemSelectionModel::NoUpdate;
        return flags;
    }

    void paintEvent(QPaintEvent* event) override {
        QListWidget::paintEvent(event);
        // Qt draws the mark on the current row only, and a new class leaves
        // none: the user would see no sign of where typing goes.
        if (!hasFocus() || currentIndex().isValid() || count() == 0) return;
        QPainter painter(viewport());
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = visualItemRect(item(0));
        option.backgroundColor = palette().color(QPalette::Base);
        // Styles draw the mark only once the keyboard has moved the focus;
        // a class chosen with the mouse leaves the user as lost.
        option.state |= QStyle::State_KeyboardFocusChange;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
    // The mark comes and goes with the focus.
    void focusInEvent(QFocusEvent* event) override {
        QListWidget::focusInEvent(event);
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QListWidget::focusOutEvent(event);
        viewport()->update();
    }
};

} // namespace zorvik
