// The main window at one scale factor of a desktop (set by the test's environment:
// QT_SCALE_FACTOR, or a screen of 128 dpi), at a spread of window sizes: the picture
// is exactly the device pixels the drawing surface shows in the window, and the
// pointer readout and drag panning count those same pixels.
#include <QBackingStore>
#include <QScrollBar>
#include <functional>
#include <vector>

#include "core/view/geometry.h"
#include "core/view/pointer.h"
#include "support/ui/main_window_fixture.h"

using namespace sorinda;
using namespace sorinda::test;

namespace {

// Colours of the picture that the panel's grey bevel never has: a background, grid
// lines and the axes, the numbers in yellow.
const char* const Ini =
    "[Color]\r\nGBack=0x00563412\r\nGLine1=0x000000A0\r\nGLine2=0x0000A000\r\n"
    "GXYLine=0x00FF00FF\r\nGMem=0x0000FFFF\r\n"
    "[Size]\r\nGLine1=1\r\nGLine2=1\r\nGXYLine=1\r\nPlotLine=1\r\n";

// Window sizes in layout pixels, odd and even, the design size first.
const std::vector<QSize> Sizes = {{790, 572},  {791, 573}, {640, 481}, {877, 702},
                                  {1001, 803}, {913, 600}, {700, 999}, {1100, 777}};

class ExactPixelsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        StartWith(Ini);
        // Without QT_SCALE_FACTOR the screen's 128 dpi give the factor.
        const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
        ASSERT_NEAR(W().devicePixelRatioF(), factor.isEmpty() ? 128.0 / 96 : factor.toDouble(),
                    1e-4);
        ratio_ = W().devicePixelRatioF();
    }

    void ResizeTo(QSize size)
    {
        W().resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return W().size() == size; }));
        W().repaint();
    }

    // Resizes the window to each size in turn and runs `check` on the device pixels
    // shown and the surface's part of them.
    void AtEachSize(const std::vector<QSize>& sizes,
                    const std::function<void(const QImage& shown, QRect surface)>& check)
    {
        for (const QSize size : sizes) {
            SCOPED_TRACE(testing::Message() << "window " << size.width() << " x " << size.height()
                                            << " at " << ratio_);
            ResizeTo(size);
            const QImage shown = Shown();
            check(shown, SurfaceIn(shown));
        }
    }

    // The window's device pixels as they go to the screen.
    QImage Shown()
    {
        auto* device = W().backingStore()->paintDevice();
        EXPECT_EQ(device->devType(), QInternal::Image);
        return static_cast<QImage*>(device)->convertToFormat(QImage::Format_RGB32);
    }

    // The part of the window's device pixels inside the panel's bevel, found from the
    // middle of the surface outwards up to the first bevel pixel.
    QRect SurfaceIn(const QImage& shown)
    {
        const QPalette palette = W().GraphPanel->palette();
        const QRgb bevel[] = {palette.color(QPalette::Dark).rgb(),
                              palette.color(QPalette::Light).rgb()};
        const auto isBevel = [&](QPoint p) {
            const QRgb pixel = shown.pixel(p);
            return pixel == bevel[0] || pixel == bevel[1];
        };
        const QPoint middle =
            (QPointF(W().Image1->mapTo(&W(), W().Image1->rect().center())) * ratio_).toPoint();
        QPoint first = middle, last = middle;
        while (first.x() > 0 && !isBevel({first.x() - 1, middle.y()})) first.rx()--;
        while (first.y() > 0 && !isBevel({middle.x(), first.y() - 1})) first.ry()--;
        while (last.x() + 1 < shown.width() && !isBevel({last.x() + 1, middle.y()})) last.rx()++;
        while (last.y() + 1 < shown.height() && !isBevel({middle.x(), last.y() + 1})) last.ry()++;
        EXPECT_TRUE(first.x() > 0 && first.y() > 0) << "no bevel left of or above the surface";
        EXPECT_TRUE(last.x() + 1 < shown.width() && last.y() + 1 < shown.height())
            << "no bevel right of or below the surface";
        return QRect(first, last);
    }

    // The layout point of the surface where the window system reports the window's
    // device pixel p.
    QPointF LayoutPoint(QPoint p)
    {
        return QPointF(p) / ratio_ - QPointF(W().Image1->mapTo(&W(), QPoint(0, 0)));
    }

    ViewGeometry GeometryOf(const QImage& picture)
    {
        return ComputeGeometry(ZoomIndex, picture.width(), picture.height(),
                               W().ScrollBar1->value(), W().ScrollBar2->value(), ratio_);
    }

    double ratio_ = 1;
};

TEST_F(ExactPixelsTest, PictureIsExactlyTheDevicePixelsTheSurfaceShows)
{
    AtEachSize(Sizes, [this](const QImage& shown, QRect surface) {
        const QImage& picture = W().Image1->Picture();
        EXPECT_EQ(picture.width(), surface.width());
        EXPECT_EQ(picture.height(), surface.height());
        EXPECT_TRUE(shown.copy(surface) == picture.convertToFormat(QImage::Format_RGB32))
            << "the surface does not show the picture pixel for pixel";
        if (ratio_ == 1) {
            EXPECT_EQ(picture.size(), W().Image1->size());
        }
    });
}

// At each size: the readout at the picture's corners, its middle and the origin is
// the one of the picture's geometry at that device pixel.
TEST_F(ExactPixelsTest, ReadoutCountsTheShownDevicePixels)
{
    AtEachSize({Sizes[0], Sizes[1], Sizes[3], Sizes[6]}, [this](const QImage&, QRect surface) {
        const QImage& picture = W().Image1->Picture();
        const ViewGeometry view = GeometryOf(picture);
        const int w = picture.width();
        const int h = picture.height();
        for (const QPoint p :
             {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1),
              QPoint(w / 2, h / 3), QPoint(view.OriginX, view.OriginY),
              QPoint(view.OriginX + 1, view.OriginY - 1)}) {
            Move(W().Image1, LayoutPoint(surface.topLeft() + p));
            EXPECT_EQ(W().StatusBar1->PanelText(0).toStdString(),
                      PointerReadout(view, p.x(), p.y()))
                << "at device pixel (" << p.x() << ", " << p.y() << ")";
        }
    });
}

// A drag across the whole surface as shown moves the positions by exactly 100, one
// device pixel less by 99; one device pixel to the left moves them by 1.
TEST_F(ExactPixelsTest, DragCountsTheShownDevicePixels)
{
    AtEachSize({Sizes[0], Sizes[2], Sizes[4], Sizes[7]}, [this](const QImage&, QRect surface) {
        const QPoint start = surface.topLeft();
        const struct {
            int position;
            QPoint to;
            int expected;
        } drags[] = {
            {0, QPoint(surface.width(), surface.height()), 100},
            {0, QPoint(surface.width() - 1, surface.height() - 1), 99},
            {50, QPoint(-1, -1), 49},
        };
        for (const auto& d : drags) {
            W().ScrollBar1->setValue(d.position);
            W().ScrollBar2->setValue(d.position);
            SendMouse(W().Image1, QEvent::MouseButtonPress, LayoutPoint(start), Qt::LeftButton,
                      Qt::LeftButton);
            Move(W().Image1, LayoutPoint(start + d.to), Qt::LeftButton);
            EXPECT_EQ(W().ScrollBar1->value(), d.expected) << "to " << d.to.x();
            EXPECT_EQ(W().ScrollBar2->value(), d.expected) << "to " << d.to.y();
            SendMouse(W().Image1, QEvent::MouseButtonRelease, LayoutPoint(start + d.to),
                      Qt::LeftButton, Qt::NoButton);
        }
    });
}

}  // namespace
