// The logo: an SVG drawn stretched to whatever box it is given.
#include "ui/Logo.h"

#include "app/StartAhead.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QWidget>

namespace zorvik {

namespace {

class TLogo : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!picture_) {
            // The first logo painted (the splash's) was read during the
            // start's waits.
            TStartAhead* ahead = TStartAhead::Pending();
            picture_ = ahead ? ahead->TakeLogo() : nullptr;
            if (!picture_) picture_ = ReadLogo();
        }
        QPainter painter(this);
        picture_->render(&painter, QRectF(rect()));
    }

private:
    std::unique_ptr<QSvgRenderer> picture_;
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
