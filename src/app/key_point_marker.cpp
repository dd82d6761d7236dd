/*
 * Shows one key point of the graph at a time, with a ring over the picture and a tooltip. An event
 * filter on the surface feeds two ways in: pointer moves restart a single-shot timer whose end
 * looks for a nearby point, and plain key presses step through the points by index. Both end in
 * Mark, and Unmark undoes it. SetScene drops the mark, the timer and the cached points, so an
 * index does not outlive the scene it counts in.
 */
#include "app/key_point_marker.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWindow>
#include <cmath>
#include <utility>

namespace sorinda {

namespace {

// A ring of the highlight colour with a white line inside, as the focus frame wears,
// hollow so that the point itself stays in sight; drawn in device pixels.
class Ring : public QWidget {
public:
    explicit Ring(QWidget* surface) : QWidget(surface)
    {
        setObjectName("KeyPointRing");
        // Lets moves and presses through to the surface underneath, whose events the marker
        // filters.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        // An explicit hide keeps Qt from showing the ring along with its parent; Mark shows it.
        hide();
    }

    // Centres the ring on device pixel `at` of the surface.
    void Place(QPoint at, double ratio)
    {
        const int band = std::max(2, static_cast<int>(std::lround(2 * ratio)));
        const int line = std::max(1, static_cast<int>(std::lround(ratio)));
        const int radius = static_cast<int>(std::lround(8 * ratio));
        const QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
        image_ = QImage(2 * radius + 1, 2 * radius + 1, QImage::Format_ARGB32_Premultiplied);
        image_.fill(Qt::transparent);
        for (int y = -radius; y <= radius; ++y) {
            for (int x = -radius; x <= radius; ++x) {
                const double d = std::sqrt(x * x + y * y);
                if (d >= radius - band && d < radius)
                    image_.setPixelColor(x + radius, y + radius, highlight);
                else if (d >= radius - band - line && d < radius - band)
                    image_.setPixelColor(x + radius, y + radius, Qt::white);
            }
        }
        // The image's odd side has a true centre pixel, at (radius, radius), which this puts on
        // `at`.
        corner_ = at - QPoint(radius, radius);
        // The widget covers the whole surface, so corner_ counts from the surface's first device
        // pixel; set at each Place, since the surface may have been resized.
        setGeometry(parentWidget()->rect());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // From the device pixel where the surface starts, as the surface paints.
        const QTransform toDevice = painter.deviceTransform();
        // The same rounding as in TImage::paintEvent; another one could shift the ring a pixel off
        // its point at fractional scales.
        const QPoint start = toDevice.map(QPointF(0, 0)).toPoint();
        painter.setWorldTransform(QTransform::fromTranslate(start.x(), start.y()) *
                                  toDevice.inverted());
        painter.drawImage(corner_, image_);
    }

private:
    QImage image_;
    QPoint corner_;
};

}  // namespace

// The marker is a child of the surface it filters, as is the ring, so both go with it.
TKeyPointMarker::TKeyPointMarker(TImage* image, TAnnouncer* announcer)
    : QObject(image), image_(image), announcer_(announcer), ring_(new Ring(image))
{
    rest_.setSingleShot(true);
    rest_.setInterval(RestMilliseconds);
    connect(&rest_, &QTimer::timeout, this, [this] { PointerRested(); });
    image_->installEventFilter(this);
    // Another window of the program (a dialog, an error box, the keypad) takes the user.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
        if (now != image_->window()->windowHandle()) {
            rest_.stop();
            Unmark();
        }
    });
}

void TKeyPointMarker::SetScene(std::shared_ptr<const Scene> scene)
{
    Unmark();
    rest_.stop();
    scene_ = std::move(scene);
    points_.reset();
    cursor_.reset();
}

// Works the points out once per scene and keeps them. Without a scene the list is empty. The
// reference holds until SetScene resets points_.
const std::vector<KeyPoint>& TKeyPointMarker::Points()
{
    if (!points_) points_ = scene_ ? KeyPointsOf(*scene_) : std::vector<KeyPoint>{};
    return *points_;
}

// index must be below Points().size(). Clears byPointer_, so PointerRested sets it after this
// call, not before.
void TKeyPointMarker::Mark(std::size_t index)
{
    const KeyPoint& point = Points()[index];
    const double ratio = image_->PixelRatio();
    const QPoint device(point.pixel.x, point.pixel.y);
    static_cast<Ring*>(ring_)->Place(device, ratio);
    ring_->show();
    marked_ = index;
    cursor_ = index;
    byPointer_ = false;
    // The tooltip below and right of the ring, clear of the point.
    const QPointF inWindow = QPointF(device + image_->DeviceRect().topLeft()) / ratio;
    // From window device pixels to the surface's layout pixels: with the surface at layout x 10
    // and ratio 1.5, device x 30 becomes (30 + 15) / 1.5 - 10 = 20, and the tooltip goes to 28.
    const QPoint local =
        (inWindow - QPointF(image_->mapTo(image_->window(), QPoint(0, 0)))).toPoint() +
        QPoint(8, 0);
    QToolTip::showText(image_->mapToGlobal(local), QString::fromStdString(point.text), image_);
}

void TKeyPointMarker::Unmark()
{
    // cursor_ stays as it is, so the next arrow key goes on from the point last marked.
    if (!marked_) return;
    marked_.reset();
    ring_->hide();
    QToolTip::hideText();
}

void TKeyPointMarker::PointerRested()
{
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
        QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    // With no point in reach nothing changes, so a mark set by the keys near the pointer is kept.
    if (const auto nearest = NearestKeyPoint(Points(), pointer_.x(), pointer_.y(), PointerReach)) {
        Mark(*nearest);
        byPointer_ = true;
    }
}

// Returns whether the key was used; the event filter then swallows it. Steps stop at both ends:
// with 3 points, Right at index 2 stays at 2. With no cursor yet, Right starts at the first point
// and Left at the last.
bool TKeyPointMarker::KeyPressed(int key)
{
    if (key == Qt::Key_Escape) {
        if (!marked_) return false;
        Unmark();
        return true;
    }
    const std::size_t count = Points().size();
    std::optional<std::size_t> to;
    switch (key) {
        case Qt::Key_Right:
        case Qt::Key_Down:
            to = cursor_ ? std::min(*cursor_ + 1, count - 1) : 0;
            break;
        case Qt::Key_Left:
        case Qt::Key_Up:
            to = cursor_ ? (*cursor_ == 0 ? 0 : *cursor_ - 1) : count - 1;
            break;
        case Qt::Key_Home:
            to = 0;
            break;
        case Qt::Key_End:
            to = count - 1;
            break;
        default:
            return false;
    }
    // With no points, count - 1 above has wrapped round to a huge index; returning here keeps it
    // from reaching Mark.
    if (count == 0) {
        announcer_->Announce(QString::fromUtf8(NoKeyPointsText));
        return true;
    }
    rest_.stop();
    Mark(*to);
    announcer_->Announce(QString::fromStdString(Points()[*to].text));
    return true;
}

bool TKeyPointMarker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != image_) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            rest_.stop();
            Unmark();
            break;
        case QEvent::MouseMove: {
            const auto* move = static_cast<QMouseEvent*>(event);
            rest_.stop();
            if (move->buttons() != Qt::NoButton) {
                Unmark();
                break;
            }
            pointer_ = image_->DevicePoint(*move);
            if (marked_) {
                const DevicePixel at = Points()[*marked_].pixel;
                const QPoint off = pointer_ - QPoint(at.x, at.y);
                // Compares squares: 6 * 6 = 36, so an offset of (4, 4), 32, keeps the mark and (5,
                // 4), 41, drops it. This holds for a mark set by the keys too.
                if (off.x() * off.x() + off.y() * off.y() > PointerReach * PointerReach) Unmark();
            }
            rest_.start();
            break;
        }
        case QEvent::Leave:
            rest_.stop();
            if (byPointer_) Unmark();
            break;
        case QEvent::KeyPress: {
            const auto* press = static_cast<QKeyEvent*>(event);
            // Arrows on the number pad carry KeypadModifier and count as plain. Other modifiers
            // leave the key alone, as Alt with an arrow pans the graph.
            if ((press->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) break;
            return KeyPressed(press->key());
        }
        default:
            break;
    }
    return false;
}

}  // namespace sorinda
