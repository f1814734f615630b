// The modal-box watchdog of the widget tests.
#include "ModalWatchdog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

// Answers modal boxes from two triggers, a 20 ms timer and an application-wide event filter, which
// both end in Check(). That sets the box against expected_, records it or fails the test, and then
// dismisses it.
ModalWatchdog::ModalWatchdog() {
    timer_.setInterval(20);
    connect(&timer_, &QTimer::timeout, this, &ModalWatchdog::Check);
    timer_.start();
    qApp->installEventFilter(this);
}

bool ModalWatchdog::eventFilter(QObject* watched, QEvent* event) {
    // The zero delay puts the check after the Show event has been handled; returning false lets
    // every event through.
    if (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched))
        QTimer::singleShot(0, this, &ModalWatchdog::Check);
    return false;
}

ModalWatchdog::~ModalWatchdog() {
    // Expect(2) followed by one box leaves 1 here and fails the test.
    EXPECT_EQ(expected_, 0) << "an expected modal box never appeared";
}

void ModalWatchdog::Check() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    TSeenBox seen;
    seen.Title = modal->windowTitle();
    // Other modal widgets keep TSeenBox's defaults, so only their title is recorded.
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        seen.Text = box->text();
        seen.Icon = box->icon();
        seen.Buttons = static_cast<int>(box->buttons().size());
        seen.Format = box->textFormat();
    }
    if (expected_ > 0) {
        --expected_;
        seen_.push_back(seen);
    } else {
        ADD_FAILURE() << "unexpected modal box \"" << seen.Title.toStdString()
                      << "\": " << seen.Text.toStdString();
    }
    // Without a default button a dialog ends with result 0.
    if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->defaultButton())
        box->defaultButton()->click();
    else if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->done(0);
    else
        modal->close();
}
