#include "toolkit/scroll_bar.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <utility>

#include "toolkit/style_hints.h"

namespace sorinda {

namespace {

// The same event as if made with the left button, and without the modifiers that
// some styles read as "jump to the place clicked".
QMouseEvent AsLeftButton(const QMouseEvent& event)
{
    const Qt::MouseButton button = event.button() == Qt::NoButton ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = event.buttons() ? Qt::LeftButton : Qt::NoButton;
    return QMouseEvent(event.type(), event.position(), event.scenePosition(),
                       event.globalPosition(), button, buttons, Qt::NoModifier,
                       event.pointingDevice());
}

}  // namespace

TScrollBar::TScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Whatever the desktop's style says, a trough click steps instead of jumping.
    UseStyleHints(*this, {{QStyle::SH_ScrollBar_LeftClickAbsolutePosition, 0},
                          {QStyle::SH_ScrollBar_MiddleClickAbsolutePosition, 0}});
}

void TScrollBar::mousePressEvent(QMouseEvent* event)
{
    QMouseEvent left = AsLeftButton(*event);
    QScrollBar::mousePressEvent(&left);
    event->setAccepted(left.isAccepted());
}

void TScrollBar::mouseMoveEvent(QMouseEvent* event)
{
    QMouseEvent left = AsLeftButton(*event);
    QScrollBar::mouseMoveEvent(&left);
    event->setAccepted(left.isAccepted());
}

void TScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    QMouseEvent left = AsLeftButton(*event);
    QScrollBar::mouseReleaseEvent(&left);
    event->setAccepted(left.isAccepted());
}

// A new value moves only the handle, so only the stretch from where it was to where
// it is gets repainted: a whole long scrollbar costs more to paint than the picture
// it scrolls. Styles draw a handle's edges and shadow a little beyond its rectangle,
// so the stretch reaches a quarter of the bar's breadth further. At either end the
// arrows may change their look, so all is repainted.
void TScrollBar::sliderChange(SliderChange change)
{
    const int previous = std::exchange(shownValue_, value());
    const auto atEnd = [this](int v) { return v <= minimum() || v >= maximum(); };
    if (change != SliderValueChange || atEnd(previous) || atEnd(value())) {
        QScrollBar::sliderChange(change);
        return;
    }
    const int margin = std::max(2, (orientation() == Qt::Vertical ? width() : height()) / 4);
    update(HandleRect(previous)
               .united(HandleRect(value()))
               .adjusted(-margin, -margin, margin, margin)
               .intersected(rect()));
}

QRect TScrollBar::HandleRect(int position) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.sliderPosition = position;
    option.sliderValue = position;
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

}  // namespace sorinda
