#include "toolkit/panel.h"

#include <QPainter>

#include "toolkit/system_colors.h"

namespace sorinda {

TPanel::TPanel(QWidget* parent, TColor color, Bevel inner, int bevelWidth)
    : QWidget(parent), color_(color), inner_(inner), bevelWidth_(bevelWidth)
{
}

void TPanel::SetColor(TColor color)
{
    color_ = color;
    update();
}

void TPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(color_));
    if (inner_ == Bevel::None) return;
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    const QColor& topLeft = inner_ == Bevel::Lowered ? shadow : light;
    const QColor& bottomRight = inner_ == Bevel::Lowered ? light : shadow;
    const int w = width();
    const int h = height();
    for (int i = 0; i < bevelWidth_; ++i) {
        painter.fillRect(i, i, w - 2 * i, 1, topLeft);
        painter.fillRect(i, i, 1, h - 2 * i, topLeft);
        painter.fillRect(i, h - 1 - i, w - 2 * i, 1, bottomRight);
        painter.fillRect(w - 1 - i, i, 1, h - 2 * i, bottomRight);
    }
}

}  // namespace sorinda
