#include "toolkit/scroll_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <memory>
#include <vector>

#include "support/ui/scroll_bar_pixels.h"

namespace sorinda {
namespace {

// The rectangles that a widget's paint events asked for.
class PaintedRects : public QObject {
public:
    explicit PaintedRects(QWidget& widget) { widget.installEventFilter(this); }
    std::vector<QRect> rects;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};

// Run under every style Qt has built in: each draws the handle its own way.
class ScrollBarTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        QApplication::setStyle(GetParam());
        window_ = std::make_unique<QWidget>();
        bar_ = std::make_unique<TScrollBar>(Qt::Vertical, window_.get());
        window_->resize(40, 420);
        bar_->setGeometry(10, 10, 16, 400);
        bar_->setRange(0, 100);
        bar_->setPageStep(10);
        bar_->setValue(50);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        QApplication::processEvents();
    }

    // The scrollbar as the screen shows it, and as a whole repaint draws it.
    QImage OnScreen() const
    {
        return window_->screen()
            ->grabWindow(window_->winId(), 10, 10, 16, 400)
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage Whole() { return bar_->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    std::unique_ptr<QWidget> window_;
    std::unique_ptr<TScrollBar> bar_;
};

TEST_P(ScrollBarTest, NewValueRepaintsOnlyTheHandlesStretchAndTheScreenMatchesAWholeRepaint)
{
    PaintedRects painted(*bar_);
    for (int value = 51; value <= 60; ++value) {
        bar_->setValue(value);
        QApplication::processEvents();
    }
    ASSERT_FALSE(painted.rects.empty());
    for (const QRect& rect : painted.rects) EXPECT_LT(rect.height(), 120) << "whole bar repainted";
    EXPECT_EQ(OnScreen(), Whole());

    bar_->setValue(10);  // a page-sized jump still leaves no trace of the old handle
    QApplication::processEvents();
    EXPECT_EQ(OnScreen(), Whole());
}

TEST_P(ScrollBarTest, ReachingOrLeavingAnEndRepaintsTheWholeBar)
{
    for (const int value : {100, 99, 0, 1}) {
        PaintedRects painted(*bar_);
        bar_->setValue(value);
        QApplication::processEvents();
        ASSERT_FALSE(painted.rects.empty()) << value;
        EXPECT_EQ(painted.rects.back(), bar_->rect()) << value;
        EXPECT_EQ(OnScreen(), Whole()) << value;
    }
}

// After repaints of the handle's stretch only, the screen shows what Qt's own
// scrollbar shows in the same state, in both orientations and at two places.
TEST_P(ScrollBarTest, ShowsThePixelsOfQtsOwnScrollBarInEveryStateAndPosition)
{
    bar_.reset();
    window_.reset();
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        for (const QPoint at : {QPoint(7, 11), QPoint(8, 10)}) {
            SCOPED_TRACE(testing::Message()
                         << "at " << at.x() << ", " << at.y() << ", orientation " << orientation);
            test::ScrollBarPixels bars(orientation, at);
            bars.ExpectAlike();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, ScrollBarTest, testing::Values("Fusion", "Windows"));

}  // namespace
}  // namespace sorinda
