// CopyableText: a read-out of the window that the user can take elsewhere.
// Its text can be selected with the mouse; its context menu has Copy, and
// Ctrl+C copies it while it has the focus: the selection when there is one,
// else the whole text.
#pragma once

class QLabel;
class QLineEdit;

namespace zorvik {

// The label keeps its caption, look and place; it takes the focus only when
// clicked, so the window's tab order stays as it is.
void MakeCopyable(QLabel* label);
// The edit box keeps Qt's own context menu, with Copy enabled even when
// nothing is selected.
void MakeCopyable(QLineEdit* edit);

} // namespace zorvik
