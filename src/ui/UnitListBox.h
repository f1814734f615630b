// TUnitListBox: the list control of the two unit lists. Once the user has
// chosen a unit, the list always shows one as chosen: Qt's single-selection
// list would let Ctrl+click or Ctrl+Space clear the choice, and the factor box
// would then stop following the other list while Calc still uses the stored
// factor. Only the program itself (a new class) empties the selection.
#pragma once

#include <QListWidget>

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
};

} // namespace zorvik
