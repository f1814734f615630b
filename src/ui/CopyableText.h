// CopyableText: a read-out of the window that the user can take elsewhere.
// Its text can be selected with the mouse; its context menu has Copy, and
// Ctrl+C copies it while it has the focus: the selection when there is one,
// else the whole text. The copy key on the controls around one read-out
// can copy that read-out too.
#pragma once

#include <initializer_list>

class QLabel;
class QLineEdit;
class QString;
class QWidget;

namespace zorvik {

// The label keeps its caption, look and place; it takes the focus only when
// clicked, so the window's tab order stays as it is.
void MakeCopyable(QLabel* label);
// The edit box keeps Qt's own context menu, with Copy enabled even when
// nothing is selected.
void MakeCopyable(QLineEdit* edit);

// The copy key (Ctrl+C, Ctrl+Insert) on any of `controls`, which have no
// text of their own to copy (lists, check boxes, buttons), copies the
// label's whole text: keyboard users reach it without giving the label the
// focus, which would change the tab order. While the label shows `noValue`
// there is nothing to copy, and the clipboard keeps what it held.
void CopyOnTheirKey(QLabel* label, std::initializer_list<QWidget*> controls,
                    const QString& noValue);

} // namespace zorvik
