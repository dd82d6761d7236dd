#include <QBackingStore>
#include <QCoreApplication>
#include <QImage>
#include <QScreen>
#include <QWindow>

#include "support/ui/main_window_fixture.h"

using namespace sorinda;
using namespace sorinda::test;

// The main window shown, its picture drawn in the window's backing store.
class PictureInStoreWindowTest : public MainWindowFixture {
protected:
    // The surface's device pixels as the backing store holds them for the screen.
    static QImage StorePart(const TImage& image)
    {
        const QPaintDevice* device = image.backingStore()->paintDevice();
        EXPECT_EQ(device->devType(), QInternal::Image);
        return static_cast<const QImage*>(device)
            ->copy(image.DeviceRect())
            .convertToFormat(QImage::Format_RGB32);
    }

    // The surface as the screen shows it.
    QImage OnScreen()
    {
        const QRect rect = W().Image1->DeviceRect();
        return W()
            .windowHandle()
            ->screen()
            ->grabWindow(W().winId())
            .toImage()
            .copy(rect)
            .convertToFormat(QImage::Format_RGB32);
    }

    // The surface painted by copying the picture, into an image of its own.
    QImage CopiedPaint()
    {
        QImage painted = W().Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        painted.setDevicePixelRatio(1);
        return painted;
    }

    static QImage Plain(QImage image)
    {
        image.setDevicePixelRatio(1);
        return image.convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(PictureInStoreWindowTest, RepaintWritesThePictureWhereTheScreenTakesIt)
{
    StartWith("");
    QCoreApplication::processEvents();
    const QImage shownBefore = StorePart(*W().Image1);
    W().BIG->trigger();
    // Before any paint event: the repaint itself wrote the store.
    const QImage picture = Plain(W().Image1->Picture());
    EXPECT_NE(StorePart(*W().Image1), shownBefore);
    EXPECT_EQ(StorePart(*W().Image1), picture);
}

TEST_F(PictureInStoreWindowTest, ScreenShowsWhatCopyingThePictureShowedThroughADrag)
{
    StartWith("[Color]\r\nGBack=clNavy\r\n");
    QCoreApplication::processEvents();
    SendMouse(W().Image1, QEvent::MouseButtonPress, {200, 200}, Qt::LeftButton, Qt::LeftButton);
    const QPoint moves[] = {{230, 180}, {260, 240}, {140, 300}, {5000, -5000}, {-5000, 5000}};
    for (const QPoint& to : moves) {
        SCOPED_TRACE(to.x());
        Move(W().Image1, to, Qt::LeftButton);
        QCoreApplication::processEvents();
        const QImage picture = Plain(W().Image1->Picture());
        EXPECT_EQ(OnScreen(), picture);
        EXPECT_EQ(CopiedPaint(), picture);
    }
    SendMouse(W().Image1, QEvent::MouseButtonRelease, {0, 0}, Qt::LeftButton, Qt::NoButton);
}

TEST_F(PictureInStoreWindowTest, PictureOutlivesTheStoreOfAResizedWindow)
{
    StartWith("");
    QCoreApplication::processEvents();
    W().BIG->trigger();
    const QImage before = W().Image1->Picture().copy();
    // Growing the window gives it a new store; the picture is the surface's own first.
    W().resize(W().width() + 40, W().height() + 30);
    QCoreApplication::processEvents();
    EXPECT_EQ(OnScreen(), Plain(W().Image1->Picture()));
    W().Small->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(StorePart(*W().Image1), Plain(W().Image1->Picture()));
    EXPECT_EQ(OnScreen(), Plain(W().Image1->Picture()));
    EXPECT_NE(Plain(W().Image1->Picture()), Plain(before));
}

TEST_F(PictureInStoreWindowTest, CopyOfThePictureStaysAsItWasThroughLaterRepaints)
{
    StartWith("");
    QCoreApplication::processEvents();
    W().BIG->trigger();
    const QImage held = W().Image1->Picture();
    const QImage heldCopy = held.copy();
    for (int i = 0; i < 3; ++i) W().ScrollBar1->setValue(60 + i);
    QCoreApplication::processEvents();
    EXPECT_EQ(held, heldCopy);
    EXPECT_EQ(StorePart(*W().Image1), Plain(W().Image1->Picture()));
    EXPECT_NE(Plain(W().Image1->Picture()), Plain(held));
}
