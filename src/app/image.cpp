#include "app/image.h"

#include <QMouseEvent>
#include <QPainter>

namespace sorinda {

TImage::TImage(QWidget* parent) : TDescribedWidget(parent)
{
    setMouseTracking(true);
    // Reached by Tab, so that a screen reader reads the picture's description; a click
    // leaves the focus where it is.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImage::SetPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // One picture pixel to one device pixel, from the device pixel where the surface
    // starts; Qt clips a widget to its corners rounded to device pixels.
    const QTransform toDevice = painter.deviceTransform();
    const QPoint start = toDevice.map(QPointF(0, 0)).toPoint();
    const QPoint end = toDevice.map(QPointF(width(), height())).toPoint();
    painter.setWorldTransform(QTransform::fromTranslate(start.x(), start.y()) *
                              toDevice.inverted());
    painter.drawImage(QRectF(QPointF(0, 0), picture_.size()), picture_, QRectF(picture_.rect()));
    // Black where a picture smaller than the surface leaves it bare.
    const QRegion shown(QRect(QPoint(0, 0), QSize(end.x() - start.x(), end.y() - start.y())));
    for (const QRect& bare : shown.subtracted(picture_.rect())) painter.fillRect(bare, Qt::black);
}

QRect TImage::DeviceRect() const
{
    // Qt clips a widget to its corners in the window rounded to device pixels.
    const QRectF inWindow(QPointF(mapTo(window(), QPoint(0, 0))), QSizeF(size()));
    const double ratio = PixelRatio();
    const QPoint start = (inWindow.topLeft() * ratio).toPoint();
    const QPoint end = (inWindow.bottomRight() * ratio).toPoint();
    return QRect(start, QSize(end.x() - start.x(), end.y() - start.y()));
}

QSize TImage::DeviceSize() const { return DeviceRect().size(); }

bool TImage::event(QEvent* event)
{
    if (event->type() == QEvent::ScreenChangeInternal && !picture_.isNull() &&
        picture_.devicePixelRatio() != PixelRatio())
        emit PixelRatioChanged();
    return TDescribedWidget::event(event);
}

QPoint TImage::DevicePoint(const QMouseEvent& event) const
{
    // The window system gives whole device pixels of the window; rounding undoes the
    // division. The point in the window, not one mapped through the screen, whose
    // window position is rounded to layout pixels.
    return (event.scenePosition() * PixelRatio()).toPoint() - DeviceRect().topLeft();
}

void TImage::mousePressEvent(QMouseEvent* event)
{
    held_ = event->button();
    const QPoint p = DevicePoint(*event);
    emit MouseDown(p.x(), p.y());
}

void TImage::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = DevicePoint(*event);
    // The button went up where this surface did not hear it (another window got the
    // release): that release comes first.
    if (held_ != Qt::NoButton && !(event->buttons() & held_)) {
        held_ = Qt::NoButton;
        emit MouseUp(p.x(), p.y());
    }
    emit MouseMove(p.x(), p.y());
}

void TImage::mouseReleaseEvent(QMouseEvent* event)
{
    held_ = Qt::NoButton;
    const QPoint p = DevicePoint(*event);
    emit MouseUp(p.x(), p.y());
}

}  // namespace sorinda
