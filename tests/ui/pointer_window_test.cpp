/*
 * Drives the main window with mouse events sent to Image1 and checks what comes out: the text of
 * status bar panel 0, the values of the two scrollbars and the shared DragState. A movement first
 * writes the readout from the current origin, then, during a drag, sets ScrollBar1 and after it
 * ScrollBar2; a changed value redraws the picture. Each test calls StartWith before it touches the
 * window.
 */
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>

#include "support/ui/main_window_fixture.h"

using namespace sorinda;
using namespace sorinda::test;

// The main window with nothing added.
class PointerWindowTest : public MainWindowFixture {};

TEST_F(PointerWindowTest, ReadoutShowsTheGraphCoordinatesUnderThePointer)
{
    StartWith("");
    struct Case {
        int zoom;
        QPoint at;
        const char* text;
    };
    // At zoom 2 the origin is at (267, 247) and 30 pixels make one unit, so x = 0 reads -267 / 30
    // = -8.90. At zoom 3 it is 40 pixels, which puts the offsets 3, 9, 5 and 15 on ties: 0.075
    // reads 0.08 but 0.225 reads 0.22, the even last digit.
    const Case table[] = {
        {2, {297, 217}, "マウスカーソルの位置： ( 1.00 , 1.00 )"},
        {2, {0, 0}, "マウスカーソルの位置： ( -8.90 , 8.23 )"},
        {2, {267, 247}, "マウスカーソルの位置： ( 0.00 , 0.00 )"},
        {3, {270, 247}, "マウスカーソルの位置： ( 0.08 , 0.00 )"},
        {3, {276, 247}, "マウスカーソルの位置： ( 0.22 , 0.00 )"},
        {3, {272, 247}, "マウスカーソルの位置： ( 0.12 , 0.00 )"},
        {3, {282, 247}, "マウスカーソルの位置： ( 0.38 , 0.00 )"},
        {3, {262, 247}, "マウスカーソルの位置： ( -0.12 , 0.00 )"},
    };
    // The loop only zooms in, so the rows must stay in order of rising zoom.
    for (const Case& c : table) {
        SCOPED_TRACE(c.text);
        while (ZoomIndex < c.zoom) W().BIG->trigger();
        Move(W().Image1, c.at);
        EXPECT_EQ(W().StatusBar1->PanelText(0).toStdString(), c.text);
    }
}

// At zoom 3 the same point would read 30 / 40 = 0.75, so the old 1.00 shows that zooming leaves
// the text alone.
TEST_F(PointerWindowTest, ReadoutStaysAfterZoomUntilThePointerMoves)
{
    StartWith("");
    Move(W().Image1, {297, 217});
    W().BIG->trigger();
    EXPECT_EQ(W().StatusBar1->PanelText(0).toStdString(), "マウスカーソルの位置： ( 1.00 , 1.00 )");
}

TEST_F(PointerWindowTest, DragPansThroughTheScrollbars)
{
    StartWith("");
    struct Case {
        QPoint to;
        int position1;
        int position2;
        int repaints;
    };
    // A pan adds the distance, as a percentage of the surface's 534 by 495 pixels, to the position
    // at the press, then drops the fraction and clamps to 0..100: 50 + 9.9 gives 59, 50 - 4.04
    // gives 45. One pixel left therefore moves the bar, one pixel right does not.
    const Case table[] = {
        {{153, 80}, 59, 45, 2},    {{99, 100}, 49, 50, 1},    {{101, 100}, 50, 50, 0},
        {{5000, 100}, 100, 50, 1}, {{-5000, -5000}, 0, 0, 2}, {{100, 5000}, 50, 100, 1},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.to.x());
        W().ScrollBar1->setValue(50);
        W().ScrollBar2->setValue(50);
        SendMouse(W().Image1, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
        // Attached after the resets to 50, which could otherwise count as changes.
        QSignalSpy changes1(W().ScrollBar1, &QScrollBar::valueChanged);
        QSignalSpy changes2(W().ScrollBar2, &QScrollBar::valueChanged);
        Move(W().Image1, c.to, Qt::LeftButton);
        EXPECT_EQ(W().ScrollBar1->value(), c.position1);
        EXPECT_EQ(W().ScrollBar2->value(), c.position2);
        EXPECT_EQ(changes1.count() + changes2.count(), c.repaints);
        SendMouse(W().Image1, QEvent::MouseButtonRelease, c.to, Qt::LeftButton, Qt::NoButton);
    }
}

TEST_F(PointerWindowTest, DragReadsThePointerBeforeItPans)
{
    StartWith("");
    SendMouse(W().Image1, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    Move(W().Image1, {153, 80}, Qt::LeftButton);
    // Computed with the origin still at (267, 247), before this movement's pan.
    EXPECT_EQ(W().StatusBar1->PanelText(0).toStdString(),
              "マウスカーソルの位置： ( -3.80 , 5.57 )");
    // Measured from this new origin, the x above would have read -5.40.
    EXPECT_EQ(W().Geometry().OriginX, 315);
}

TEST_F(PointerWindowTest, AnyButtonDragsAndAnyReleaseEndsTheDrag)
{
    StartWith("");
    SendMouse(W().Image1, QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(DragState.Dragging);
    // A second button restarts the drag from where it is pressed.
    SendMouse(W().Image1, QEvent::MouseButtonPress, {200, 100}, Qt::MiddleButton,
              Qt::RightButton | Qt::MiddleButton);
    EXPECT_EQ(DragState.StartX, 200);
    Move(W().Image1, {146, 100}, Qt::RightButton | Qt::MiddleButton);
    // 54 pixels left of 200 gives 50 - 10.1 = 39.9, so 39; counted from the first press at 100 it
    // would be 58.
    EXPECT_EQ(W().ScrollBar1->value(), 39);
    // Releasing one of the two ends the drag although the other is still held.
    SendMouse(W().Image1, QEvent::MouseButtonRelease, {146, 100}, Qt::MiddleButton,
              Qt::RightButton);
    EXPECT_FALSE(DragState.Dragging);
    Move(W().Image1, {400, 400}, Qt::RightButton);
    EXPECT_EQ(W().ScrollBar1->value(), 39);
    EXPECT_EQ(W().ScrollBar2->value(), 50);
}

TEST_F(PointerWindowTest, PressAndReleaseWithoutMovingChangesNothing)
{
    StartWith("");
    const qint64 before = PictureKey();
    SendMouse(W().Image1, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(W().Image1, QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(PictureKey(), before);
    EXPECT_TRUE(W().StatusBar1->PanelText(0).isEmpty());
}

// The text x in row 1 makes the redraw fail once ScrollBar1 has moved to 59, so ScrollBar2 keeps
// 50 instead of going to 45.
TEST_F(PointerWindowTest, RepaintErrorEndsTheMovementAfterTheHorizontalPan)
{
    StartWith("");
    W().SpeedButtonFor(1, Degree::One)->click();
    W().A[0]->setText("x");
    W().B[0]->setText("1");
    SendMouse(W().Image1, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    Modals modals;
    modals.Then(CloseBox());
    Move(W().Image1, {153, 80}, Qt::LeftButton);
    ASSERT_TRUE(modals.WaitAnswered());
    QTest::qWait(50);  // a second box, posted, would have opened by now
    ASSERT_EQ(modals.Seen().size(), 1u);
    EXPECT_EQ(modals.Seen()[0].name, "ExceptionBox");
    EXPECT_EQ(modals.Seen()[0].text, "'x' は浮動小数点数ではありません.");
    EXPECT_EQ(W().ScrollBar1->value(), 59);
    EXPECT_EQ(W().ScrollBar2->value(), 50);
    // The error left the drag on; the box, as it opened, let go of it.
    EXPECT_FALSE(DragState.Dragging);
    EXPECT_EQ(W().StatusBar1->PanelText(0).toStdString(),
              "マウスカーソルの位置： ( -3.80 , 5.57 )");
}
