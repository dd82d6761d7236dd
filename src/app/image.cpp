#include "app/image.h"

#include <QBackingStore>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <cstring>
#include <utility>

namespace sorinda {

TImage::TImage(QWidget* parent) : TDescribedWidget(parent)
{
    setMouseTracking(true);
    // Reached by Tab, so that a screen reader reads the picture's description; a click
    // leaves the focus where it is.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

const QImage& TImage::Picture() const
{
    if (!inStore_) return picture_;
    if (!copyCurrent_) {
        if (copy_.size() != picture_.size() || !copy_.isDetached())
            copy_ = QImage(picture_.size(), QImage::Format_RGB32);
        const auto rowBytes = static_cast<std::size_t>(picture_.width()) * 4;
        uchar* to = copy_.bits();
        for (int y = 0; y < picture_.height(); ++y)
            std::memcpy(to + y * copy_.bytesPerLine(), picture_.constScanLine(y), rowBytes);
        copy_.setDevicePixelRatio(picture_.devicePixelRatio());
        copyCurrent_ = true;
    }
    return copy_;
}

QImage TImage::StoreRegion()
{
    QWidget* top = window();
    QBackingStore* store = backingStore();
    if (store == nullptr || !isVisible() || store->size() != top->size() ||
        top->testAttribute(Qt::WA_TranslucentBackground))
        return {};
    store->beginPaint(QRegion(QRect(mapTo(top, QPoint(0, 0)), size())));
    const QPaintDevice* device = store->paintDevice();
    const QImage* image = device != nullptr && device->devType() == QInternal::Image
                              ? static_cast<const QImage*>(device)
                              : nullptr;
    const QRect rect = DeviceRect();
    // An opaque window's pixels are the same bytes in either format.
    if (image == nullptr || rect.isEmpty() || !image->rect().contains(rect) ||
        (image->format() != QImage::Format_RGB32 &&
         image->format() != QImage::Format_ARGB32_Premultiplied)) {
        store->endPaint();
        return {};
    }
    storeOpen_ = true;
    // constBits: bits() would detach the store's own image from its memory.
    uchar* start =
        const_cast<uchar*>(image->constBits()) + rect.y() * image->bytesPerLine() + rect.x() * 4;
    return QImage(start, rect.width(), rect.height(), image->bytesPerLine(), QImage::Format_RGB32);
}

QImage TImage::TakePicture()
{
    QImage region = StoreRegion();
    if (region.isNull()) {
        handedOut_ = nullptr;
        // Memory of the store may be drawn in only while the store is open.
        if (std::exchange(inStore_, false)) picture_ = QImage();
        return std::exchange(picture_, QImage());
    }
    if (watched_ != window()) {
        if (watched_) watched_->removeEventFilter(this);
        watched_ = window();
        watched_->installEventFilter(this);
    }
    handedOut_ = region.constBits();
    // A picture of its own leaves its memory for the copies that Picture makes.
    if (std::exchange(inStore_, false))
        picture_ = QImage();
    else
        copy_ = std::exchange(picture_, QImage());
    return region;
}

void TImage::SetPicture(const QImage& picture)
{
    if (std::exchange(storeOpen_, false)) backingStore()->endPaint();
    picture_ = picture;
    inStore_ = handedOut_ != nullptr && picture_.constBits() == handedOut_;
    handedOut_ = nullptr;
    copyCurrent_ = false;
    update();
}

void TImage::LeaveStore()
{
    if (!inStore_) return;
    picture_ = Picture();
    inStore_ = false;
    copy_ = QImage();
    copyCurrent_ = false;
}

bool TImage::eventFilter(QObject* watched, QEvent* event)
{
    // The backing store follows the window's size and scale at the next paint, in
    // memory of its own.
    if (watched == watched_ &&
        (event->type() == QEvent::Resize || event->type() == QEvent::ScreenChangeInternal ||
         event->type() == QEvent::Hide))
        LeaveStore();
    // A mark shown over the picture paints in the surface's part of the store.
    if (watched->parent() == this && event->type() == QEvent::Show) LeaveStore();
    return TDescribedWidget::eventFilter(watched, event);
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
    // A picture drawn in the backing store is there already.
    const QPaintDevice* device = painter.paintEngine()->paintDevice();
    const bool inPlace =
        inStore_ && device != nullptr && device->devType() == QInternal::Image &&
        static_cast<const QImage*>(device)->bytesPerLine() == picture_.bytesPerLine() &&
        static_cast<const QImage*>(device)->constBits() + start.y() * picture_.bytesPerLine() +
                start.x() * 4 ==
            picture_.constBits();
    if (!inPlace)
        painter.drawImage(QRectF(QPointF(0, 0), picture_.size()), picture_,
                          QRectF(picture_.rect()));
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
    // Where the surface was, other widgets may paint in the store.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
        event->type() == QEvent::Hide || event->type() == QEvent::ScreenChangeInternal)
        LeaveStore();
    if (event->type() == QEvent::ChildAdded)
        static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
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
