#include "toolkit/group_box.h"

#include <qdrawutil.h>

#include <QFontMetrics>
#include <QPainter>

namespace sorinda {

void TGroupBox::paintEvent(QPaintEvent*)
{
    constexpr int CaptionLeft = 8;
    constexpr int CaptionPadding = 2;
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // An etched frame drawn here: styles put a titled group's frame below its caption.
    qDrawShadeRect(&painter, rect().adjusted(0, metrics.height() / 2, 0, 0), palette(), true);
    const QRect caption(CaptionLeft, 0, metrics.horizontalAdvance(title()) + 2 * CaptionPadding,
                        metrics.height());
    painter.fillRect(caption, palette().brush(backgroundRole()));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter, title());
}

}  // namespace sorinda
