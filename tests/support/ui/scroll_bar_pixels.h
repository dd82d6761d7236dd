#pragma once

// Our scrollbar against Qt's own: the same state drawn by a plain QScrollBar beside it
// must give the same pixels on the screen, however little of the bar its own
// repaints covered.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPoint>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWidget>
#include <memory>

#include "toolkit/scroll_bar.h"

namespace sorinda::test {

class ScrollBarPixels {
public:
    // The two bars, 300 pixels long, at `at` and beside it in one window.
    ScrollBarPixels(Qt::Orientation orientation, QPoint at) : orientation_(orientation)
    {
        const int breadth = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const QSize size =
            orientation == Qt::Horizontal ? QSize(300, breadth) : QSize(breadth, 300);
        // An even distance starts both bars at the same fraction of a device pixel at 150 %.
        const int apart = breadth + 5 + (breadth + 5) % 2;
        const QPoint beside = orientation == Qt::Horizontal ? QPoint(0, apart) : QPoint(apart, 0);
        // Twice the room: the offscreen screen's grab of a scaled window stops at the
        // window's size in layout pixels.
        window_.resize(2 * (QSize(at.x(), at.y()) + size + QSize(beside.x(), beside.y())));
        ours_ = new TScrollBar(orientation, &window_);
        ours_->setGeometry(QRect(at, size));
        qts_ = new QScrollBar(orientation, &window_);
        qts_->setGeometry(QRect(at + beside, size));
        for (QScrollBar* bar : {static_cast<QScrollBar*>(ours_), qts_}) {
            bar->setRange(0, 100);
            bar->setPageStep(10);
            bar->setValue(50);
        }
        window_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
        QApplication::processEvents();
    }

    void SetValue(int value)
    {
        ours_->setValue(value);
        qts_->setValue(value);
        QApplication::processEvents();
    }

    // Both bars' pixels as the screen shows them, each after `act` was done to it and
    // before `undo` was.
    template <typename Act, typename Undo>
    std::pair<QImage, QImage> Shown(Act act, Undo undo)
    {
        std::pair<QImage, QImage> shown;
        for (QScrollBar* bar : {static_cast<QScrollBar*>(ours_), qts_}) {
            act(*bar);
            QApplication::processEvents();
            (bar == qts_ ? shown.second : shown.first) = OnScreen(*bar);
            undo(*bar);
            QApplication::processEvents();
        }
        return shown;
    }
    template <typename Act>
    std::pair<QImage, QImage> Shown(Act act)
    {
        return Shown(act, [](QScrollBar&) {});
    }
    std::pair<QImage, QImage> Shown()
    {
        return Shown([](QScrollBar&) {});
    }

    // How many pixels differ; -1 for pictures of different sizes.
    static int Differences(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size()) return -1;
        int differences = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) differences += a.pixel(x, y) != b.pixel(x, y);
        return differences;
    }

    // The middle of the handle at value 50, and a point on the arrow at the far end.
    QPoint Middle(const QScrollBar& bar) const { return bar.rect().center(); }
    QPoint FarArrow(const QScrollBar& bar) const
    {
        return orientation_ == Qt::Horizontal ? QPoint(bar.width() - 3, bar.height() / 2)
                                              : QPoint(bar.width() / 2, bar.height() - 3);
    }

    // Checks the two bars alike across positions, hover and press.
    void ExpectAlike()
    {
        const auto [plain, qtPlain] = Shown();
        EXPECT_EQ(Differences(plain, qtPlain), 0) << "at 50";
        for (const int value : {51, 52, 53, 52, 51, 50, 49, 10, 0, 1, 2, 1, 99, 100, 98, 50}) {
            SetValue(value);
            const auto [ours, qts] = Shown();
            EXPECT_EQ(Differences(ours, qts), 0) << "at " << value;
        }
        const auto [hovered, qtHovered] = Shown([this](QScrollBar& bar) {
            QTest::mouseMove(&bar, Middle(bar));
            EXPECT_TRUE(bar.underMouse());
        });
        EXPECT_EQ(Differences(hovered, qtHovered), 0) << "handle under the pointer";
        const auto [arrow, qtArrow] =
            Shown([this](QScrollBar& bar) { QTest::mouseMove(&bar, FarArrow(bar)); });
        EXPECT_EQ(Differences(arrow, qtArrow), 0) << "arrow under the pointer";
        const auto [pressed, qtPressed] = Shown(
            [this](QScrollBar& bar) {
                QTest::mouseMove(&bar, Middle(bar));
                QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, Middle(bar));
                EXPECT_TRUE(bar.isSliderDown());
            },
            [this](QScrollBar& bar) {
                QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, Middle(bar));
            });
        EXPECT_EQ(Differences(pressed, qtPressed), 0) << "handle pressed";
        const auto [away, qtAway] =
            Shown([this](QScrollBar&) { QTest::mouseMove(&window_, QPoint(1, 1)); });
        EXPECT_EQ(Differences(away, qtAway), 0) << "pointer away";
        EXPECT_EQ(Differences(away, plain), 0) << "the plain look again";
    }

private:
    QImage OnScreen(const QWidget& bar) const
    {
        return window_.screen()
            ->grabWindow(window_.winId(), bar.x(), bar.y(), bar.width(), bar.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    Qt::Orientation orientation_;
    QWidget window_;
    TScrollBar* ours_;
    QScrollBar* qts_;
};

}  // namespace sorinda::test
