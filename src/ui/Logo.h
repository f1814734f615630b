// The logo picture that the splash window and the About box show stretched.
#pragma once

#include <QRect>

class QWidget;

namespace zorvik {

QWidget* MakeLogo(QWidget* parent, const char* name, const QRect& bounds);

} // namespace zorvik
