// bare_window: the smallest Qt Widgets program that maps a window titled
// "Conversion". scripts/measure times it beside zorvik, so the figures show
// how much of the start-up is Qt's own on the machine at hand.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Conversion"));
    label.setWindowTitle(QStringLiteral("Conversion"));
    label.show();
    return QApplication::exec();
}
