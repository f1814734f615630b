// CopyableText: selection and copying for a label or an edit box, through an
// event filter that each widget owns.
#include "ui/CopyableText.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>

#include <memory>

namespace zorvik {

namespace {

// What Copy takes from the widget: the selection, else everything.
template <typename TWidget> QString TextToCopy(const TWidget* widget) {
    return widget->hasSelectedText() ? widget->selectedText() : widget->text();
}

template <typename TWidget> class TCopyFilter : public QObject {
public:
    explicit TCopyFilter(TWidget* widget) : QObject(widget), widget_(widget) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != widget_) return false;
        switch (event->type()) {
        case QEvent::ShortcutOverride: // Ctrl+C belongs to the focused read-out
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
                event->accept();
                if (event->type() == QEvent::KeyPress) Copy();
                return true;
            }
            return false;
        case QEvent::ContextMenu:
            ShowMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        case QEvent::Paint:
            return Paint();
        default:
            return false;
        }
    }

private:
    void Copy() const { QGuiApplication::clipboard()->setText(TextToCopy(widget_)); }

    void ShowMenu(const QPoint& where) {
        const std::unique_ptr<QMenu> menu(Menu());
        menu->exec(where);
    }

    QMenu* Menu();
    // True when the widget has been painted here instead of by itself.
    bool Paint() { return false; }

    TWidget* widget_;
};

template <> QMenu* TCopyFilter<QLabel>::Menu() {
    auto* menu = new QMenu(widget_);
    QAction* copy = menu->addAction(QStringLiteral("&Copy"), this, [this] { Copy(); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setObjectName(QStringLiteral("edit-copy"));
    QAction* selectAll = menu->addAction(QStringLiteral("Select &All"), widget_, [this] {
        widget_->setSelection(0, static_cast<int>(widget_->text().size()));
    });
    selectAll->setObjectName(QStringLiteral("select-all"));
    selectAll->setEnabled(!widget_->text().isEmpty());
    return menu;
}

// A selectable label draws its text through a text document, which places it
// a pixel higher than a plain label does. Drawn here as a plain label draws
// it, the read-out looks exactly as before; a selection is drawn over it in
// the highlight colours.
template <> bool TCopyFilter<QLabel>::Paint() {
    QLabel* label = widget_;
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (rich || label->frameShape() != QFrame::NoFrame || label->wordWrap() || label->margin() != 0)
        return false; // not a read-out like ours: let the label paint itself
    QPainter painter(label);
    QStyle* style = label->style();
    const QRect room = label->contentsRect();
    const int flags = QStyle::visualAlignment(label->layoutDirection(), label->alignment()) |
                      Qt::TextForceLeftToRight;
    const QPalette& palette = label->palette();
    const QString text = label->text();
    style->drawItemText(&painter, room, flags, palette, label->isEnabled(), text,
                        label->foregroundRole());
    if (!label->hasSelectedText()) return true;

    const QFontMetrics metrics = label->fontMetrics();
    const int left = style->itemTextRect(metrics, room, flags, label->isEnabled(), text).left();
    const int start = label->selectionStart();
    const int end = start + static_cast<int>(label->selectedText().size());
    const QRect selection(
        QPoint(left + metrics.horizontalAdvance(text.left(start)), room.top()),
        QPoint(left + metrics.horizontalAdvance(text.left(end)) - 1, room.bottom()));
    painter.fillRect(selection, palette.brush(QPalette::Highlight));
    painter.setClipRect(selection);
    style->drawItemText(&painter, room, flags, palette, label->isEnabled(), text,
                        QPalette::HighlightedText);
    return true;
}

// Qt's own Copy in an edit box's menu: the entry whose shortcut, after the
// tab, is the copy key (its caption may be translated).
QAction* CopyEntry(const QMenu* menu) {
    const QString shortcut =
        QLatin1Char('\t') + QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText);
    for (QAction* action : menu->actions())
        if (action->text().endsWith(shortcut)) return action;
    return nullptr;
}

template <> QMenu* TCopyFilter<QLineEdit>::Menu() {
    QMenu* menu = widget_->createStandardContextMenu();
    QAction* copy = CopyEntry(menu);
    if (!copy) return menu;
    copy->setObjectName(QStringLiteral("edit-copy"));
    // Qt's own Copy copies only a selection; with none it copies the whole box.
    if (!widget_->hasSelectedText()) {
        disconnect(copy, &QAction::triggered, widget_, nullptr);
        copy->setEnabled(!widget_->text().isEmpty());
        connect(copy, &QAction::triggered, this, [this] { Copy(); });
    }
    return menu;
}

} // namespace

void MakeCopyable(QLabel* label) {
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->installEventFilter(new TCopyFilter<QLabel>(label));
}

void MakeCopyable(QLineEdit* edit) {
    edit->installEventFilter(new TCopyFilter<QLineEdit>(edit));
}

namespace {

// Not a shortcut of the window: an application shortcut for the copy key
// would take its accelerator text off the edit boxes' own Copy entries.
class TCopyElsewhere : public QObject {
public:
    TCopyElsewhere(QLabel* label, const QString& noValue)
        : QObject(label), label_(label), noValue_(noValue) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) return false;
        event->accept();
        if (event->type() == QEvent::KeyPress && label_->text() != noValue_)
            QGuiApplication::clipboard()->setText(label_->text());
        return true;
    }

private:
    QLabel* label_;
    QString noValue_;
};

} // namespace

void CopyOnTheirKey(QLabel* label, std::initializer_list<QWidget*> controls,
                    const QString& noValue) {
    auto* filter = new TCopyElsewhere(label, noValue);
    for (QWidget* control : controls)
        control->installEventFilter(filter);
}

} // namespace zorvik
