// Fails the running test when a modal box appears that the test did not ask
// for, and closes it so that the test goes on instead of hanging. A test that
// expects a box says so with Expect(); the watchdog then records the box's
// caption, text and icon and presses its default button.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

#include <vector>

struct TSeenBox {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    int Buttons = 0;
    Qt::TextFormat Format = Qt::AutoText;
};

class ModalWatchdog : public QObject {
public:
    ModalWatchdog();
    ~ModalWatchdog() override;

    // The next `count` modal boxes are expected: recorded, not failures.
    void Expect(int count = 1) { expected_ += count; }
    const std::vector<TSeenBox>& Seen() const { return seen_; }

protected:
    // A box that shows is answered as soon as its own event loop runs, so a
    // test that meets many boxes does not wait a timer tick for each.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Check();
    QTimer timer_;
    int expected_ = 0;
    std::vector<TSeenBox> seen_;
};
