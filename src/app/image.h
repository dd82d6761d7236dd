#pragma once

#include <QImage>
#include <QPointer>
#include <QRect>

#include "toolkit/described_widget.h"

namespace sorinda {

// The drawing surface: shows the picture the last Redraw made, at its top-left
// corner, and reports the pointer. Where the window's backing store is a plain image
// of the window's size, the picture is drawn straight into the surface's part of it,
// so that painting need not copy it there; the picture then lives in that memory.
class TImage : public TDescribedWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent);
    // The picture as drawn; one in the backing store is copied out, into the memory of
    // the last copy when no one else holds that.
    const QImage& Picture() const;
    void SetPicture(const QImage& picture);
    // Hands over memory for the next picture and leaves no picture: the surface's part
    // of the backing store, open for painting until SetPicture, or the old picture's.
    QImage TakePicture();
    // The screen's device pixels per layout pixel here.
    double PixelRatio() const { return devicePixelRatioF(); }
    // The device pixels of the window that the surface shows, whole pixels however the
    // scale divides them; the picture is drawn at this size.
    QRect DeviceRect() const;
    QSize DeviceSize() const;
    // The device pixel of the surface that a mouse event points at.
    QPoint DevicePoint(const QMouseEvent& event) const;

signals:
    // Points in device pixels.
    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    void MouseUp(int x, int y);
    // The window went to a screen of another scale: the picture no longer fits the pixels.
    void PixelRatioChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The surface's part of the backing store's image, or a null image where there is
    // none that the picture could be drawn in.
    QImage StoreRegion();
    // Gives the picture memory of its own, before the backing store's goes.
    void LeaveStore();

    QImage picture_;
    // Whether picture_ is memory of the backing store rather than its own.
    bool inStore_ = false;
    // TakePicture opened the backing store for painting; SetPicture closes it.
    bool storeOpen_ = false;
    // The memory TakePicture handed over from the backing store.
    const uchar* handedOut_ = nullptr;
    // The window whose resizes and screen changes are watched.
    QPointer<QWidget> watched_;
    mutable QImage copy_;
    mutable bool copyCurrent_ = false;
    // The button whose press last reached the surface, until a release does.
    Qt::MouseButton held_ = Qt::NoButton;
};

}  // namespace sorinda
