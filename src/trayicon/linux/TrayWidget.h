// TTrayWidget: the small window that sits in an XEmbed system tray. It paints
// the icon, shows the tip as its tooltip, and reports raw mouse presses,
// releases, double clicks and moves as the mouse message numbers the tray
// icon component expects.
#pragma once

#include <QIcon>
#include <QWidget>

#include <cstdint>

namespace zorvik {

class TTrayWidget : public QWidget {
    Q_OBJECT
public:
    TTrayWidget();
    void SetIcon(const QIcon& Icon);
    QSize sizeHint() const override { return {22, 22}; }

signals:
    void MouseMessage(std::uint32_t Message, QPoint GlobalPos, Qt::KeyboardModifiers Modifiers);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    // First of the button's three messages (down, up, double click), or 0.
    static std::uint32_t FirstMessage(Qt::MouseButton Button);
    void Report(QMouseEvent* e, std::uint32_t Offset);

    QIcon FIcon;
};

} // namespace zorvik
