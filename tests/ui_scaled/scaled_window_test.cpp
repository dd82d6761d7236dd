// The main window on a screen scaled to 150 %: a 1280 × 1024 screen of 853 × 683
// layout pixels.
#include <QScrollBar>
#include <QToolButton>
#include <tuple>
#include <utility>
#include <vector>

#include "support/ui/main_window_fixture.h"
#include "support/ui/scroll_bar_pixels.h"

using namespace sorinda;
using namespace sorinda::test;

// The main window with nothing added.
class ScaledWindowTest : public MainWindowFixture {};

namespace {

// Black background, grid lines of width 1 in red (kind 1) and green (kind 2),
// a white axis of width 1.
const char* const Ini =
    "[Color]\r\nGBack=0x00000000\r\nGLine1=0x000000A0\r\nGLine2=0x0000A000\r\n"
    "GXYLine=0x00FFFFFF\r\nGMem=0x00FFFFFF\r\n"
    "[Size]\r\nGLine1=1\r\nGLine2=1\r\nGXYLine=1\r\nPlotLine=1\r\n";

// Runs of pixels that are not black along one row or column: (first, length).
std::vector<std::pair<int, int>> Runs(const QImage& image, bool row, int at)
{
    std::vector<std::pair<int, int>> runs;
    const int size = row ? image.width() : image.height();
    for (int i = 0; i < size; ++i) {
        const QRgb pixel = row ? image.pixel(i, at) : image.pixel(at, i);
        if (qRed(pixel) + qGreen(pixel) + qBlue(pixel) == 0) continue;
        if (!runs.empty() && runs.back().first + runs.back().second == i)
            ++runs.back().second;
        else
            runs.emplace_back(i, 1);
    }
    return runs;
}

}  // namespace

TEST_F(ScaledWindowTest, ScaledWindowKeepsItsDesignAndDrawsAtDevicePixels)
{
    StartWith(Ini);
    ASSERT_EQ(W().devicePixelRatioF(), 1.5);
    EXPECT_FALSE(W().isMaximized()) << "the design fits the screen";
    EXPECT_EQ(W().centralWidget()->size(), QSize(774, 534));
    EXPECT_EQ(W().Image1->size(), QSize(534, 495));

    const QImage& picture = W().Image1->Picture();
    EXPECT_EQ(picture.size(), QSize(801, 743));
    EXPECT_EQ(picture.devicePixelRatio(), 1.5);
    // The surface shows the picture pixel for pixel, not enlarged.
    const QImage shown = W().Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_GE(shown.width(), 800);
    ASSERT_GE(shown.height(), 742);
    EXPECT_EQ(shown.copy(0, 0, 800, 742), picture.copy(0, 0, 800, 742));
}

// Zoom 2 at 150 %: a grid step of 23 device pixels (22.5 rounded half up), lines of
// width 1 two pixels wide (the factor rounded), the origin at (400, 371). Row 355 and
// column 430 cross no scale number.
TEST_F(ScaledWindowTest, ScaledGridLinesOfOneWidthAreEquallyWide)
{
    StartWith(Ini);
    // Zoomed in and back: the repaint draws in the old picture's memory.
    W().BIG->trigger();
    W().Small->trigger();
    const QImage shown = W().Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const auto& [row, at, origin] :
         {std::tuple(true, 355, 400), std::tuple(false, 430, 371)}) {
        SCOPED_TRACE(row ? "row 355" : "column 430");
        const auto runs = Runs(shown, row, at);
        ASSERT_GE(runs.size(), 30u);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].second, 2) << "line at " << runs[i].first;
            EXPECT_EQ((runs[i].first + 1 - origin) % 23, 0) << "line at " << runs[i].first;
            if (i > 0) {
                EXPECT_EQ(runs[i].first - runs[i - 1].first, 23);
            }
        }
    }
}

TEST_F(ScaledWindowTest, ScaledReadoutAndDragFollowTheDevicePixels)
{
    StartWith(Ini);
    const struct {
        QPointF at;
        const char* text;
    } readouts[] = {
        {{0, 0}, "マウスカーソルの位置： ( -8.70 , 8.07 )"},
        {{286, 227}, "マウスカーソルの位置： ( 0.63 , 0.65 )"},       // device (429, 341)
        {{286, 226.6667}, "マウスカーソルの位置： ( 0.63 , 0.67 )"},  // device (429, 340)
    };
    for (const auto& r : readouts) {
        Move(W().Image1, r.at);
        EXPECT_EQ(W().StatusBar1->PanelText(0).toStdString(), r.text);
    }
    W().Small->trigger();
    Move(W().Image1, QPointF(0, 0));
    EXPECT_EQ(W().StatusBar1->PanelText(0).toStdString(),
              "マウスカーソルの位置： ( -13.33 , 12.37 )");

    // The same drags as at 100 % pan to the same positions.
    const struct {
        QPointF to;
        int position1;
        int position2;
    } drags[] = {{{153, 80}, 59, 45},
                 {{99, 100}, 49, 50},
                 {{101, 100}, 50, 50},
                 {{5000, 100}, 100, 50},
                 {{-5000, -5000}, 0, 0}};
    for (const auto& d : drags) {
        SCOPED_TRACE(d.to.x());
        W().ScrollBar1->setValue(50);
        W().ScrollBar2->setValue(50);
        SendMouse(W().Image1, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
        Move(W().Image1, d.to, Qt::LeftButton);
        EXPECT_EQ(W().ScrollBar1->value(), d.position1);
        EXPECT_EQ(W().ScrollBar2->value(), d.position2);
        SendMouse(W().Image1, QEvent::MouseButtonRelease, d.to, Qt::LeftButton, Qt::NoButton);
    }
}

TEST_F(ScaledWindowTest, PictureOfAnotherScaleIsRedrawnWhenTheScreenChanges)
{
    StartWith(Ini);
    QEvent screenChange(QEvent::ScreenChangeInternal);
    const qint64 current = PictureKey();
    QApplication::sendEvent(W().Image1, &screenChange);
    EXPECT_EQ(PictureKey(), current) << "a picture of this scale stays";

    QImage stale(534, 495, QImage::Format_RGB32);
    stale.fill(Qt::red);
    W().Image1->SetPicture(stale);
    QApplication::sendEvent(W().Image1, &screenChange);
    EXPECT_EQ(W().Image1->Picture().size(), QSize(801, 743));
    EXPECT_EQ(W().Image1->Picture().devicePixelRatio(), 1.5);
}

// At 150 % a bar at an odd layout position starts half-way into a device pixel: after
// repaints of the handle's stretch only it still shows Qt's own scrollbar's pixels,
// as one at an even position does.
TEST(ScaledScrollBarTest, ShowsThePixelsOfQtsOwnScrollBarAtEveryPosition)
{
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        for (const QPoint at : {QPoint(7, 11), QPoint(8, 10)}) {
            SCOPED_TRACE(testing::Message()
                         << "at " << at.x() << ", " << at.y() << ", orientation " << orientation);
            test::ScrollBarPixels bars(orientation, at);
            ASSERT_EQ(QApplication::primaryScreen()->devicePixelRatio(), 1.5);
            bars.ExpectAlike();
        }
    }
}
