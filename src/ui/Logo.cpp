// The logo: an SVG drawn stretched to whatever box it is given.
#include "Logo.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QWidget>

namespace zorvik {

namespace {

class TLogo : public QWidget {
public:
    explicit TLogo(QWidget* parent)
        : QWidget(parent), picture_(QStringLiteral(":/zorvik/logo.svg"), this) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        picture_.render(&painter, QRectF(rect()));
    }

private:
    QSvgRenderer picture_;
};

} // namespace

QWidget* MakeLogo(QWidget* parent, const char* name, const QRect& bounds) {
    auto* logo = new TLogo(parent);
    logo->setObjectName(QLatin1String(name));
    logo->setGeometry(bounds);
    logo->setAccessibleName(QStringLiteral("Zorvik logo"));
    return logo;
}

} // namespace zorvik
