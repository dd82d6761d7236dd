#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <ostream>
#include <string>

#include "support/ui/main_window_fixture.h"
#include "support/ui/modals.h"

namespace sorinda::test {
namespace {

// How a user presses and lets go of the scrollbar's right arrow.
struct ArrowCase {
    const char* name;
    std::function<void(TMainFrm&, QPoint arrow)> press;
    std::function<void(TMainFrm&, QPoint arrow)> release;

    friend void PrintTo(const ArrowCase& c, std::ostream* out) { *out << c.name; }
};

class ErrorDisplayTest : public MainWindowFixture, public ::testing::WithParamInterface<ArrowCase> {
protected:
    // Row 3 in degree 1 with a b that is no number, typed into B3, which keeps the
    // focus: every repaint fails on it.
    void StartWithBadRow(const std::string& ini = "")
    {
        StartWith(ini);
        W().SpeedButtonFor(3, Degree::One)->click();
        W().B[2]->setFocus();
        W().A[2]->setText("1");
        W().B[2]->setText("abc");
    }

    // The bad row's error box, closed with its button.
    static Modals::Answer ErrorBoxClosed()
    {
        return OnBox([](QMessageBox* box) {
            EXPECT_EQ(box->objectName(), "ExceptionBox");
            EXPECT_EQ(box->text(), "'abc' は浮動小数点数ではありません.");
            box->buttons().value(0)->click();
        });
    }

    // The centre of a scrollbar's sub-control, in its own coordinates.
    static QPoint Centre(QScrollBar* bar, QStyle::SubControl control)
    {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        option.subControls = QStyle::SC_All;
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, control, bar).center();
    }
};

TEST_F(ErrorDisplayTest, ResizeErrorOpensItsBoxOnlyAfterTheResizeIsDelivered)
{
    StartWithBadRow();
    Modals modals;
    modals.Then(ErrorBoxClosed());
    W().resize(W().width() + 40, W().height() + 30);
    // Inside the resize no box may run its event loop: the resize is not over yet.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(modals.Answered(), 0u);
    ASSERT_TRUE(modals.WaitAnswered());
    QTest::qWait(50);
    EXPECT_EQ(modals.Seen().size(), 1u);
    // The repaint ended at the bad row but still shows the new size.
    EXPECT_EQ(W().Image1->Picture().size(), W().Image1->size());
}

TEST_F(ErrorDisplayTest, InputBeforeTheBoxIsDropped)
{
    StartWithBadRow();
    Modals modals;
    modals.Then(ErrorBoxClosed());
    QTest::keyClick(W().B[2], Qt::Key_Tab);
    // Typed into the box that Tab moved to, before the box could be seen: it must
    // not land there.
    QTest::keyClicks(W().A[3], "57");
    ASSERT_TRUE(modals.WaitAnswered());
    EXPECT_EQ(W().A[3]->text(), "");
    EXPECT_EQ(W().B[2]->text(), "abc");
}

// One arrow press, a plain one or the second press of a double-click, fails the
// repaint once: one step and one box, and no auto-repeat while the box is up.
TEST_P(ErrorDisplayTest, ArrowPressGivesOneStepAndOneBox)
{
    const ArrowCase& c = GetParam();
    StartWithBadRow();
    Modals modals;
    modals.Then(ErrorBoxClosed());
    const QPoint arrow = Centre(W().ScrollBar1, QStyle::SC_ScrollBarAddLine);
    // The box comes up while the button is still held; its release goes to the box.
    c.press(W(), arrow);
    ASSERT_TRUE(modals.WaitAnswered());
    // Well past the scrollbar's auto-repeat delay: a repeat would step and fail again.
    QTest::qWait(1200);
    c.release(W(), arrow);
    QTest::qWait(50);
    EXPECT_EQ(W().ScrollBar1->value(), 51);
    EXPECT_EQ(modals.Seen().size(), 1u);
    EXPECT_FALSE(W().ScrollBar1->isSliderDown());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorDisplayTest,
    ::testing::Values(ArrowCase{"OneClick",
                                [](TMainFrm& w, QPoint arrow) {
                                    QTest::mousePress(w.ScrollBar1, Qt::LeftButton, Qt::NoModifier,
                                                      arrow);
                                },
                                [](TMainFrm& w, QPoint arrow) {
                                    QTest::mouseRelease(w.ScrollBar1, Qt::LeftButton,
                                                        Qt::NoModifier, arrow);
                                }},
                      // A click just below the arrow, then, within the double-click time, on it:
                      // the second press reaches the scrollbar as a double-click event only.
                      ArrowCase{"DoubleClick",
                                [](TMainFrm& w, QPoint arrow) {
                                    const QPoint below = w.StatusBar1->mapFromGlobal(
                                                             w.ScrollBar1->mapToGlobal(arrow)) +
                                                         QPoint(0, 12);
                                    SendMouse(w.StatusBar1, QEvent::MouseButtonPress, below,
                                              Qt::LeftButton, Qt::LeftButton);
                                    SendMouse(w.StatusBar1, QEvent::MouseButtonRelease, below,
                                              Qt::LeftButton, Qt::NoButton);
                                    SendMouse(w.ScrollBar1, QEvent::MouseButtonDblClick, arrow,
                                              Qt::LeftButton, Qt::LeftButton);
                                },
                                [](TMainFrm& w, QPoint arrow) {
                                    SendMouse(w.ScrollBar1, QEvent::MouseButtonRelease, arrow,
                                              Qt::LeftButton, Qt::NoButton);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// The release of a drag that an error stopped goes to the box, or comes while the box is
// on its way and is dropped: either way the drag is over, and plain moves do not pan.
TEST_F(ErrorDisplayTest, DragThatAnErrorStoppedEndsWhereverItsReleaseWent)
{
    StartWithBadRow();
    for (const bool releasedBeforeTheBox : {true, false}) {
        SCOPED_TRACE(releasedBeforeTheBox ? "released before the box" : "released on the box");
        Modals modals;
        modals.Then(ErrorBoxClosed());
        SendMouse(W().Image1, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
        Move(W().Image1, {153, 80}, Qt::LeftButton);
        if (releasedBeforeTheBox)
            SendMouse(W().Image1, QEvent::MouseButtonRelease, {153, 80}, Qt::LeftButton,
                      Qt::NoButton);
        ASSERT_TRUE(modals.WaitAnswered());
        const int position = W().ScrollBar1->value();
        for (const qreal x : {157, 161, 168, 176}) Move(W().Image1, {x, 80});
        QTest::qWait(50);  // a second box, posted, would have opened by now
        EXPECT_EQ(modals.Seen().size(), 1u);
        EXPECT_EQ(W().ScrollBar1->value(), position);
        EXPECT_FALSE(DragState.Dragging);
    }
}

// A keyboard command that opens a window while the mouse holds a scrollbar's arrow or
// drags on the picture: the window lets go of what the mouse held.
TEST_F(ErrorDisplayTest, KeyboardCommandsThatOpenAWindowLetGoOfTheMouse)
{
    struct Case {
        Qt::Key key;
        const char* window;
    };
    const Case commands[] = {{Qt::Key_C, "InformationBox"}, {Qt::Key_O, "OptFrm"}};
    StartWith("");
    for (const Case& c : commands) {
        SCOPED_TRACE(c.window);
        W().ScrollBar1->setValue(50);
        const QPoint arrow = Centre(W().ScrollBar1, QStyle::SC_ScrollBarAddLine);
        // The windows that closed left the keyboard where the platform put it.
        W().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&W()));
        QTest::mousePress(W().ScrollBar1, Qt::LeftButton, Qt::NoModifier, arrow);
        {
            Modals modals;
            modals.Then(CloseBox());
            QTest::keyClick(&W(), c.key, Qt::AltModifier);
            ASSERT_TRUE(modals.WaitAnswered());
            EXPECT_EQ(modals.Seen().at(0).name, c.window);
        }
        // Well past the auto-repeat delay, the button still down.
        QTest::qWait(1200);
        EXPECT_EQ(W().ScrollBar1->value(), 51);
        EXPECT_FALSE(W().ScrollBar1->isSliderDown());
        QTest::mouseRelease(W().ScrollBar1, Qt::LeftButton, Qt::NoModifier, arrow);

        W().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&W()));
        SendMouse(W().Image1, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
        {
            Modals modals;
            modals.Then(CloseBox());
            QTest::keyClick(&W(), c.key, Qt::AltModifier);
            ASSERT_TRUE(modals.WaitAnswered());
        }
        // The button is still down, but the drag ended when the window opened.
        Move(W().Image1, {153, 80}, Qt::LeftButton);
        EXPECT_FALSE(DragState.Dragging);
        EXPECT_EQ(W().ScrollBar1->value(), 51);
        EXPECT_EQ(W().ScrollBar2->value(), 50);
        SendMouse(W().Image1, QEvent::MouseButtonRelease, {153, 80}, Qt::LeftButton, Qt::NoButton);
    }
}

TEST_F(ErrorDisplayTest, OptionsConfirmedWhenTheSaveFailsShowTheSaveErrorThenTheRepaintError)
{
    StartWithBadRow();
    // A folder where the settings file belongs: the save cannot replace it.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(iniPath_)));
    Modals modals;
    modals.Then([](QWidget* dialog) {
        ASSERT_EQ(dialog, OptFrm);
        OptFrm->Button1->click();
    });
    modals.Then(CloseBox()).Then(CloseBox());
    W().O1->trigger();
    ASSERT_TRUE(modals.WaitAnswered());
    QTest::qWait(50);
    ASSERT_EQ(modals.Seen().size(), 3u);
    EXPECT_EQ(modals.Seen()[1].name, "ExceptionBox");
    EXPECT_EQ(modals.Seen()[1].text,
              QString::fromStdString(iniPath_) + " に書き込めません (通常のファイルではありません)");
    EXPECT_EQ(modals.Seen()[2].name, "ExceptionBox");
    EXPECT_EQ(modals.Seen()[2].text, "'abc' は浮動小数点数ではありません.");
}

TEST_F(ErrorDisplayTest, LongTextIsBrokenInsideTheBoxAndShownToItsEnd)
{
    StartWithBadRow();
    const QString typed = QString(599, QLatin1Char('9')) + "x";
    const QString message = "'" + typed + "' は浮動小数点数ではありません.";
    W().B[2]->setText(typed);
    Modals modals;
    modals.Then(OnBox([&](QMessageBox* box) {
        EXPECT_EQ(box->text(), message);
        QLabel* shown = nullptr;
        for (QLabel* label : box->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == message) shown = label;
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(box->screen()->geometry().contains(box->frameGeometry()));
        EXPECT_TRUE(box->rect().contains(shown->geometry()));
        // The whole text, broken at word boundaries and inside a word longer than the
        // line, has room in the label, and its last line is drawn.
        const QRect area = shown->contentsRect();
        QTextLayout layout(message, shown->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(area.width());
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        EXPECT_GT(layout.lineCount(), 1);
        EXPECT_LE(height, area.height() + 1);
        const QImage picture = shown->grab().toImage();
        const QRect last = layout.lineAt(layout.lineCount() - 1)
                               .naturalTextRect()
                               .toAlignedRect()
                               .translated(area.topLeft())
                               .intersected(picture.rect());
        const QRgb background = shown->palette().color(QPalette::Window).rgb();
        int ink = 0;
        for (int y = last.top(); y <= last.bottom(); ++y)
            for (int x = last.left(); x <= last.right(); ++x)
                if (picture.pixel(x, y) != background) ++ink;
        EXPECT_GT(ink, 0) << "the text's last line is not drawn";
        box->buttons().value(0)->click();
    }));
    W().Button1->click();
    ASSERT_TRUE(modals.WaitAnswered());
}

TEST_F(ErrorDisplayTest, ErrorWhileTheKeypadIsOpenIsShownAtOnce)
{
    StartWithBadRow("[Window]\r\nInputAssist=1\r\n");
    bool shownWithKeypadOpen = false;
    Modals modals;
    modals.Then([&](QWidget* keypad) {
        ASSERT_EQ(keypad, InputAssistDlg);
        Modals errors;
        errors.Then(ErrorBoxClosed());
        // The window manager may resize the main window behind the keypad.
        W().resize(W().width() + 20, W().height());
        shownWithKeypadOpen = errors.WaitAnswered() && keypad->isVisible();
        InputAssistDlg->Button2->click();
    });
    QTest::mouseClick(W().B[2], Qt::LeftButton);
    ASSERT_TRUE(modals.WaitAnswered());
    EXPECT_TRUE(shownWithKeypadOpen);
    EXPECT_EQ(W().B[2]->text(), "abc");
}

TEST_F(ErrorDisplayTest, TroughClickOfAnyButtonStepsByOne)
{
    StartWith("");
    QScrollBar* bar = W().ScrollBar1;
    const QPoint trough(bar->width() - 40, bar->height() / 2);
    int expected = 50;
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton}) {
        QTest::mouseClick(bar, button, Qt::NoModifier, trough);
        QTest::qWait(20);
        EXPECT_EQ(bar->value(), ++expected) << "button " << button;
    }

    // The right button offers no menu of jumps either.
    bool menuShown = false;
    QTimer::singleShot(200, bar, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menuShown = true;
            popup->close();
        }
    });
    QContextMenuEvent menuRequest(QContextMenuEvent::Mouse, trough, bar->mapToGlobal(trough));
    QCoreApplication::sendEvent(bar, &menuRequest);
    QTest::qWait(300);
    EXPECT_FALSE(menuShown);
    EXPECT_EQ(bar->value(), expected);
}

TEST_F(ErrorDisplayTest, EntryBoxesHoldTextsLongerThanTheToolkitsDefaultLimit)
{
    StartWith("[Window]\r\nInputAssist=1\r\n");
    // Rows that are not drawn, so no repaint reads the long numbers.
    W().CheckBox[0]->setChecked(false);
    W().CheckBox[1]->setChecked(false);
    const QString longText(40000, QLatin1Char('1'));
    W().A[0]->setText(longText);
    W().B[9]->setText(longText);
    EXPECT_EQ(W().A[0]->text().size(), 40000);
    EXPECT_EQ(W().B[9]->text().size(), 40000);

    // The keypad's keys keep appending past that length too.
    Modals modals;
    modals.Then([&](QWidget*) {
        InputAssistDlg->Edit1->setText(longText);
        InputAssistDlg->B7->click();
        InputAssistDlg->Button1->click();
    });
    QTest::mouseClick(W().A[1], Qt::LeftButton);
    ASSERT_TRUE(modals.WaitAnswered());
    EXPECT_EQ(W().A[1]->text(), longText + "7");
}

}  // namespace
}  // namespace sorinda::test
