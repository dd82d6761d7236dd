#pragma once

#include <QImage>
#include <utility>

#include "toolkit/described_widget.h"

namespace sorinda {

// The drawing surface: shows the picture the last Redraw made, at its top-left
// corner, and reports the pointer.
class TImage : public TDescribedWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent);
    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);
    // Hands the picture over and leaves none, for the next to be drawn in its memory.
    QImage TakePicture() { return std::exchange(picture_, QImage()); }
    // The screen's device pixels per layout pixel here.
    double PixelRatio() const { return devicePixelRatioF(); }
    // The device pixels of the window that the surface shows, whole pixels however the
    // scale divides them; the picture is drawn at this size.
    QRect DeviceRect() const;
    QSize DeviceSize() const;

signals:
    // Points in device pixels.
    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    void MouseUp(int x, int y);
    // The window went to a screen of another scale: the picture no longer fits the pixels.
    void PixelRatioChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint DevicePoint(const QMouseEvent& event) const;

    QImage picture_;
    // The button whose press last reached the surface, until a release does.
    Qt::MouseButton held_ = Qt::NoButton;
};

}  // namespace sorinda
