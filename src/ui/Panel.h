// TPanel: a plain rectangle on the button-face (or window) colour framed by
// an outer and an inner bevel, the way the program's windows draw their
// panels and the line under the main menu.
#pragma once

#include <QWidget>

namespace zorvik {

class TPanel : public QWidget {
public:
    enum class Bevel { None, Raised, Lowered };

    struct Style {
        Bevel Outer = Bevel::Raised;
        Bevel Inner = Bevel::None;
        int BevelWidth = 1;
        int BorderWidth = 0;       // between the two bevels
        bool WindowColour = false; // else the button face
    };

    TPanel(QWidget* parent, Style style);
    QSize sizeHint() const override { return {185, 41}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style style_;
};

} // namespace zorvik
