#include <QScreen>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "support/ui/main_window_fixture.h"
#include "toolkit/announcer.h"

using namespace sorinda;
using namespace sorinda::test;

namespace {

// The main window at the design size: 30 device pixels a unit, the origin at (267, 247).
class KeyPointsWindowTest : public MainWindowFixture {
protected:
    // y = x² in row 1 and y = x + 1 in row 2, drawn.
    void StartWithParabolaAndLine()
    {
        StartWith("");
        W().A[0]->setText("1");
        W().SpeedButtonFor(2, Degree::One)->click();
        W().A[1]->setText("1");
        W().B[1]->setText("1");
        W().Redraw();
    }

    static QPoint PixelOf(int x, int y) { return {267 + 30 * x, 247 - 30 * y}; }

    QWidget* Ring() { return W().Image1->findChild<QWidget*>("KeyPointRing"); }

    bool Marked() { return Ring()->isVisible() && QToolTip::isVisible(); }

    // Rests the pointer at `at` until the mark shows, or a second at most.
    bool RestAt(QPoint at)
    {
        QTest::mouseMove(W().Image1, at);
        return QTest::qWaitFor([&] { return Marked(); }, 1000);
    }

    // What the main window's announcer said last.
    QString Announced()
    {
        auto* announcer = W().findChild<TAnnouncer*>();
        return announcer->isVisible() ? announcer->accessibleName() : QString();
    }

    // The surface as the screen shows it.
    QImage OnScreen()
    {
        return W()
            .windowHandle()
            ->screen()
            ->grabWindow(W().winId())
            .toImage()
            .copy(W().Image1->DeviceRect())
            .convertToFormat(QImage::Format_RGB32);
    }

    static QImage Plain(QImage image)
    {
        image.setDevicePixelRatio(1);
        return image.convertToFormat(QImage::Format_RGB32);
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(W().Image1, key, modifiers);
    }
};

TEST_F(KeyPointsWindowTest, RestingNearAPointRingsItOverThePictureAndNamesIt)
{
    StartWithParabolaAndLine();
    QCoreApplication::processEvents();
    const QImage shownBefore = OnScreen();
    // (−1, 0) is 5 device pixels away, within reach.
    ASSERT_TRUE(RestAt(PixelOf(-1, 0) + QPoint(3, 4)));
    EXPECT_EQ(QToolTip::text().toStdString(), "関数 2 と x 軸の交点 (−1, 0)");
    // The ring shows on screen around the point, which stays in sight inside it.
    const QPoint centre = PixelOf(-1, 0);
    const QColor highlight = Ring()->palette().color(QPalette::Active, QPalette::Highlight);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return OnScreen().pixelColor(centre + QPoint(7, 0)) == highlight; }, 1000));
    EXPECT_EQ(Plain(W().Image1->Picture()), shownBefore);
    const QImage shown = OnScreen();
    for (const QPoint edge : {QPoint(7, 0), QPoint(-7, 0), QPoint(0, 7), QPoint(0, -7)}) {
        EXPECT_EQ(shown.pixelColor(centre + edge), highlight) << edge.x() << ", " << edge.y();
        EXPECT_NE(shownBefore.pixelColor(centre + edge), highlight);
    }
    EXPECT_EQ(shown.pixelColor(centre + QPoint(5, 0)), QColor(Qt::white));
    EXPECT_EQ(shown.pixel(centre), shownBefore.pixel(centre));
    // Gone, it leaves the picture as it was on screen.
    QTest::mouseMove(W().Image1, PixelOf(-3, 3));
    EXPECT_FALSE(Ring()->isVisible());
    QTest::qWait(50);
    EXPECT_EQ(OnScreen(), shownBefore);
    EXPECT_EQ(Plain(W().Image1->Picture()), shownBefore);
}

TEST_F(KeyPointsWindowTest, AMeetingPointWithARootIsNamedExactlyAndInDecimals)
{
    StartWithParabolaAndLine();
    // ((1 + √5)/2, (3 + √5)/2) ≈ (1.618, 2.618): device pixel (316, 168).
    ASSERT_TRUE(RestAt({318, 166}));
    EXPECT_EQ(QToolTip::text().toStdString(),
              "関数 1 と関数 2 の交点 ((1 + √5)/2, (3 + √5)/2) ≈ (1.62, 2.62)");
}

TEST_F(KeyPointsWindowTest, NothingIsMarkedBeyondReach)
{
    StartWithParabolaAndLine();
    QTest::mouseMove(W().Image1, PixelOf(-1, 0) + QPoint(5, 4));
    QTest::qWait(2 * TKeyPointMarker::RestMilliseconds);
    EXPECT_FALSE(Ring()->isVisible());
}

struct Removal {
    const char* name;
    std::function<void(TMainFrm&)> act;
};

TEST_F(KeyPointsWindowTest, TheMarkGoesWhenThePointerMovesAwayAButtonIsPressedOrTheWindowRepaints)
{
    StartWithParabolaAndLine();
    const Removal removals[] = {
        {"moving away", [](TMainFrm& w) { QTest::mouseMove(w.Image1, PixelOf(-3, 2)); }},
        {"a press",
         [](TMainFrm& w) { QTest::mousePress(w.Image1, Qt::LeftButton, {}, PixelOf(-1, 0)); }},
        {"a repaint", [](TMainFrm& w) { w.Redraw(); }},
    };
    for (const Removal& r : removals) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(RestAt(PixelOf(-1, 0)));
        r.act(W());
        EXPECT_FALSE(Ring()->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1000));
        QTest::mouseRelease(W().Image1, Qt::LeftButton, {}, PixelOf(-1, 0));
        QTest::mouseMove(W().Image1, PixelOf(-3, 3));
    }
}

TEST_F(KeyPointsWindowTest, TheMarkGoesWhenAWindowOpens)
{
    StartWithParabolaAndLine();
    const std::pair<const char*, std::function<bool()>> marks[] = {
        {"by the pointer", [&] { return RestAt(PixelOf(0, 1)); }},
        {"by a key",
         [&] {
             W().Image1->setFocus(Qt::TabFocusReason);
             Press(Qt::Key_Right);
             return Marked();
         }},
    };
    for (const auto& [how, mark] : marks) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(mark());
        bool hidden = false;
        Modals modals;
        modals.Then([&](QWidget* window) {
            hidden = !Ring()->isVisible() &&
                     QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1000);
            ModalWatchdog::Close(window);
        });
        W().O1->trigger();
        ASSERT_TRUE(modals.WaitAnswered());
        EXPECT_TRUE(hidden);
        W().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&W()));
    }
}

TEST_F(KeyPointsWindowTest, NothingShowsWhileAButtonIsHeldNorDuringADrag)
{
    StartWithParabolaAndLine();
    QTest::mousePress(W().Image1, Qt::LeftButton, {}, PixelOf(-1, 0));
    QTest::qWait(2 * TKeyPointMarker::RestMilliseconds);
    EXPECT_FALSE(Ring()->isVisible());
    // Dragging the origin's pixel onto where (0, 1) was, and holding still there.
    QTest::mouseMove(W().Image1, PixelOf(0, 0));
    QTest::qWait(2 * TKeyPointMarker::RestMilliseconds);
    EXPECT_FALSE(Ring()->isVisible());
    EXPECT_FALSE(QToolTip::isVisible());
    QTest::mouseRelease(W().Image1, Qt::LeftButton, {}, PixelOf(0, 0));
}

TEST_F(KeyPointsWindowTest, KeysStepThroughThePointsInOrderAndSayEach)
{
    StartWithParabolaAndLine();
    W().Image1->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const QImage before = OnScreen();
    const std::vector<std::string> texts = {
        "関数 1 の頂点 (0, 0)", "関数 2 と x 軸の交点 (−1, 0)", "関数 2 と y 軸の交点 (0, 1)",
        "関数 1 と関数 2 の交点 ((1 − √5)/2, (3 − √5)/2) ≈ (−0.62, 0.38)",
        "関数 1 と関数 2 の交点 ((1 + √5)/2, (3 + √5)/2) ≈ (1.62, 2.62)"};
    struct Step {
        Qt::Key key;
        std::size_t to;
    };
    const Step steps[] = {{Qt::Key_Right, 0}, {Qt::Key_Right, 1}, {Qt::Key_Down, 2},
                          {Qt::Key_Left, 1},  {Qt::Key_Up, 0},    {Qt::Key_Up, 0},
                          {Qt::Key_End, 4},   {Qt::Key_Right, 4}, {Qt::Key_Home, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(texts[s.to]);
        Press(s.key);
        EXPECT_EQ(Announced().toStdString(), texts[s.to]);
        EXPECT_TRUE(Marked());
        EXPECT_EQ(QToolTip::text().toStdString(), texts[s.to]);
    }
    EXPECT_EQ(Plain(W().Image1->Picture()), before);
    Press(Qt::Key_Escape);
    EXPECT_FALSE(Ring()->isVisible());
    // The step goes on from the point last marked.
    Press(Qt::Key_Right);
    EXPECT_EQ(Announced().toStdString(), texts[1]);
}

TEST_F(KeyPointsWindowTest, WithNoPointShownTheKeysSaySo)
{
    StartWith("");
    W().Image1->setFocus(Qt::TabFocusReason);
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Home, Qt::Key_End}) {
        Press(key);
        EXPECT_EQ(Announced().toStdString(), NoKeyPointsText);
        EXPECT_FALSE(Ring()->isVisible());
    }
}

TEST_F(KeyPointsWindowTest, AltArrowsStillPanAndMarkNothing)
{
    StartWithParabolaAndLine();
    W().Image1->setFocus(Qt::TabFocusReason);
    const int position = W().ScrollBar1->value();
    Press(Qt::Key_Right, Qt::AltModifier);
    EXPECT_GT(W().ScrollBar1->value(), position);
    EXPECT_FALSE(Ring()->isVisible());
}

}  // namespace
