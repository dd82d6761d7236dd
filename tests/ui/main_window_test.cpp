/*
 * Starts the main window through the fixture with a given settings text, works its menu actions,
 * scroll bars and buttons, and reads back widget geometry, the picture in Image1, ZoomIndex and
 * Settings. A repaint is detected by PictureKey: taken before an action and compared after it, it
 * must change when something was drawn and stay when nothing was. Tests that expect an error box
 * or the options dialog queue their answers in a Modals object before the action that opens the
 * window, then call WaitAnswered before looking at what was seen.
 */
#include <sys/stat.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include "core/base/color.h"
#include "core/settings/settings.h"
#include "support/ui/main_window_fixture.h"

using namespace sorinda;
using namespace sorinda::test;

namespace {

// Expected place of one widget: its object name, its parent's object name, and its rectangle in
// the parent's coordinates, as QWidget::geometry gives it.
struct Placement {
    const char* name;
    const char* parent;
    QRect bounds;
};

QColor PixelAt(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

}  // namespace

class MainWindowTest : public MainWindowFixture {};

TEST_F(MainWindowTest, ControlsStandWhereTheDesignPutsThem)
{
    StartWith("");
    // The numbers fit together, so a change to one tends to move others. Across the client area 8
    // + 554 + 212 = 774, the status bar's width; down it 515 + 19 = 534. MainPanel loses 16 to
    // each scroll bar, which leaves GraphPanel 538 by 499, and Image1 keeps a margin of 2 on every
    // side: 534 by 495.
    const Placement table[] = {
        {"StatusBar1", "Client", {0, 515, 774, 19}},
        {"RightPanel", "Client", {562, 0, 212, 515}},
        {"LeftPanel", "Client", {0, 0, 8, 515}},
        {"MainPanel", "Client", {8, 0, 554, 515}},
        {"ScrollBar1", "MainPanel", {0, 499, 554, 16}},
        {"ScrollBar2", "MainPanel", {538, 0, 16, 499}},
        {"GraphPanel", "MainPanel", {0, 0, 538, 499}},
        {"Image1", "GraphPanel", {2, 2, 534, 495}},
        {"Graph1", "RightPanel", {5, 10, 188, 41}},
        {"Graph10", "RightPanel", {5, 442, 188, 41}},
        {"CheckBox3", "Graph3", {6, 12, 19, 17}},
        {"Label7", "Graph3", {30, 12, 22, 23}},
        {"A3", "Graph3", {58, 11, 50, 20}},
        {"Label8", "Graph3", {110, 12, 11, 23}},
        {"L3", "Graph3", {123, 12, 7, 15}},
        {"P3", "Graph3", {126, 12, 11, 23}},
        {"B3", "Graph3", {144, 11, 40, 20}},
        {"SpeedButton5", "RightPanel", {192, 112, 17, 17}},
        {"SpeedButton6", "RightPanel", {192, 128, 17, 17}},
        {"SpeedButton20", "RightPanel", {192, 464, 17, 17}},
        {"Button1", "RightPanel", {16, 489, 89, 25}},
        {"Button2", "RightPanel", {104, 489, 89, 25}},
    };
    for (const Placement& p : table) {
        SCOPED_TRACE(p.name);
        // findChild searches the whole widget tree, so the name alone would pass under a wrong
        // parent; the parent is checked separately below.
        auto* widget = W().findChild<QWidget*>(p.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName().toStdString(), p.parent);
        EXPECT_EQ(widget->geometry(), p.bounds);
    }
}

TEST_F(MainWindowTest, StartsWithEveryRowTickedEmptyAndOfDegreeTwo)
{
    StartWith("");
    EXPECT_EQ(W().windowTitle(), "Sorinda");
    // The member arrays count rows from 0 while SpeedButtonFor counts them from 1, hence i + 1.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(W().CheckBox[i]->isChecked());
        EXPECT_EQ(W().CheckBox[i]->focusPolicy(), Qt::ClickFocus);
        EXPECT_TRUE(W().A[i]->text().isEmpty());
        EXPECT_TRUE(W().B[i]->isHidden());
        EXPECT_TRUE(W().P[i]->isHidden());
        EXPECT_FALSE(W().L[i]->isHidden());
        EXPECT_FALSE(W().SpeedButtonFor(i + 1, Degree::One)->isChecked());
        EXPECT_TRUE(W().SpeedButtonFor(i + 1, Degree::Two)->isChecked());
        EXPECT_EQ(W().SpeedButtonFor(i + 1, Degree::One)->text(), "1");
        EXPECT_EQ(W().SpeedButtonFor(i + 1, Degree::Two)->text(), "2");
        EXPECT_EQ(W().SpeedButtonFor(i + 1, Degree::One)->focusPolicy(), Qt::NoFocus);
    }
    // Colour values hold blue in the high byte and red in the low one: 0x00FEB4B8 is red B8, green
    // B4, blue FE.
    EXPECT_EQ(W().Graph[0]->Color(), 0x0000FF00);
    EXPECT_EQ(W().Graph[6]->Color(), 0x00FEB4B8);
    EXPECT_EQ(W().Graph[9]->Color(), 0x00B7EE59);
    EXPECT_EQ(W().Button1->text(), "再描画");
    EXPECT_EQ(W().Button2->text(), "値クリア");
    for (QScrollBar* bar : {W().ScrollBar1, W().ScrollBar2}) {
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 100);
        EXPECT_EQ(bar->value(), 50);
        EXPECT_EQ(bar->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(W().StatusBar1->PanelCount(), 2);
    EXPECT_TRUE(W().StatusBar1->PanelText(0).isEmpty());
    // A start whose settings load ends at zoom index 2; the tests with a failed load expect 0
    // instead.
    EXPECT_EQ(ZoomIndex, 2);
}

TEST_F(MainWindowTest, MenuBarHoldsTheSixCommandsInOrder)
{
    StartWith("");
    const char* expected[][2] = {
        {"File1", "終了(&X)"}, {"O1", "オプション(&O)"}, {"C1", "クリップボードにコピー(&C)"},
        {"Edit1", "印刷(&P)"}, {"BIG", "拡大(&B)"},      {"Small", "縮小(&S)"}};
    const QList<QAction*> actions = W().menuBar()->actions();
    ASSERT_EQ(actions.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(actions[i]->objectName().toStdString(), expected[i][0]);
        EXPECT_EQ(actions[i]->text().toStdString(), expected[i][1]);
        EXPECT_EQ(actions[i]->menu(), nullptr);
    }
}

TEST_F(MainWindowTest, TabOrderRunsThroughTheBoxesThenTheButtons)
{
    StartWith("");
    // B starts hidden, and Tab skips hidden widgets. Degree one must be chosen in all ten rows
    // before the walk, or the B boxes would be absent from the order.
    for (int i = 0; i < 10; ++i) W().SpeedButtonFor(i + 1, Degree::One)->click();
    W().A[0]->setFocus();
    std::vector<std::string> order;
    // Ten rows of two boxes and two buttons make 22 stops. The name is noted before Tab is
    // pressed, so A1 comes first.
    for (int i = 0; i < 22; ++i) {
        order.push_back(QApplication::focusWidget()->objectName().toStdString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    std::vector<std::string> expected;
    for (int row = 1; row <= 10; ++row) {
        expected.push_back("A" + std::to_string(row));
        expected.push_back("B" + std::to_string(row));
    }
    expected.push_back("Button1");
    expected.push_back("Button2");
    EXPECT_EQ(order, expected);
}

TEST_F(MainWindowTest, FirstPictureShowsTheBackgroundOfTheSettingsFile)
{
    StartWith("[Color]\r\nGBack=clBlue\r\n");
    const QImage& picture = W().Image1->Picture();
    ASSERT_EQ(picture.size(), QSize(534, 495));
    EXPECT_EQ(PixelAt(picture, 5, 5), QColor(0, 0, 255));
}

TEST_F(MainWindowTest, SurfaceShowsThePictureAndBlackWhereItIsBare)
{
    StartWith("[Color]\r\nGBack=clBlue\r\n");
    // A picture of 100 by 60 covers x 0 to 99 and y 0 to 59. (99, 59) is thus its last pixel, and
    // (100, 59) and (99, 60) are the first bare ones to its right and below.
    QImage small(100, 60, QImage::Format_RGB32);
    small.fill(Qt::red);
    W().Image1->SetPicture(small);
    const QImage shown = W().Image1->grab().toImage();
    EXPECT_EQ(PixelAt(shown, 99, 59), QColor(Qt::red));
    EXPECT_EQ(PixelAt(shown, 100, 59), QColor(Qt::black));
    EXPECT_EQ(PixelAt(shown, 99, 60), QColor(Qt::black));
    EXPECT_EQ(PixelAt(shown, 533, 494), QColor(Qt::black));
}

TEST_F(MainWindowTest, RepaintOfTheSameSizeDrawsInThePicturesMemory)
{
    StartWith("[Color]\r\nGBack=clBlue\r\n");
    // constBits does not detach a shared QImage, so the address stays comparable. The same address
    // with a new key means the repaint drew into the existing buffer.
    const uchar* memory = W().Image1->Picture().constBits();
    const qint64 before = PictureKey();
    W().BIG->trigger();
    EXPECT_EQ(W().Image1->Picture().constBits(), memory);
    EXPECT_NE(PictureKey(), before);

    // A picture someone else still holds (the clipboard's copy) is left as it was.
    const QImage held = W().Image1->Picture();
    // held shares its pixels with the window's picture, whereas copy() makes separate ones. If the
    // repaint drew without detaching, held would change along with the picture and differ from
    // heldCopy.
    const QImage heldCopy = held.copy();
    W().Small->trigger();
    EXPECT_EQ(held, heldCopy);
    EXPECT_NE(W().Image1->Picture(), held);

    W().resize(W().width() + 10, W().height());
    EXPECT_EQ(W().Image1->Picture().size(), QSize(544, 495));
}

TEST_F(MainWindowTest, ZoomStopsAtBothEndsWithoutRepainting)
{
    StartWith("");
    // From index 2, thirteen steps reach 15, the upper end; each of them must repaint.
    for (int step = 0; step < 13; ++step) {
        const qint64 before = PictureKey();
        W().BIG->trigger();
        EXPECT_NE(PictureKey(), before);
    }
    EXPECT_EQ(ZoomIndex, 15);
    qint64 before = PictureKey();
    W().BIG->trigger();
    W().BIG->trigger();
    EXPECT_EQ(ZoomIndex, 15);
    EXPECT_EQ(PictureKey(), before);
    for (int step = 0; step < 15; ++step) W().Small->trigger();
    EXPECT_EQ(ZoomIndex, 0);
    before = PictureKey();
    W().Small->trigger();
    EXPECT_EQ(ZoomIndex, 0);
    EXPECT_EQ(PictureKey(), before);
}

TEST_F(MainWindowTest, ScrollbarChangeRepaintsOnlyWhenThePositionChanges)
{
    StartWith("");
    qint64 before = PictureKey();
    // The bar already stands at 50, and QScrollBar emits no valueChanged for an unchanged value.
    W().ScrollBar1->setValue(50);
    EXPECT_EQ(PictureKey(), before);
    W().ScrollBar1->setValue(0);
    EXPECT_NE(PictureKey(), before);
    EXPECT_EQ(W().Geometry().OriginX, 0);
    before = PictureKey();
    W().ScrollBar2->setValue(100);
    EXPECT_NE(PictureKey(), before);
    EXPECT_EQ(W().Geometry().OriginY, 495);
}

TEST_F(MainWindowTest, ResizeKeepsTheRightPanelAndGivesTheRestToThePicture)
{
    StartWith("");
    const QSize start = W().size();
    W().resize(start.width() + 200, start.height() + 100);
    QTest::qWait(20);
    EXPECT_EQ(W().RightPanel->width(), 212);
    EXPECT_EQ(W().LeftPanel->width(), 8);
    EXPECT_EQ(W().Image1->size(), QSize(734, 595));
    EXPECT_EQ(W().Image1->Picture().size(), QSize(734, 595));
    EXPECT_EQ(W().Graph[4]->geometry(), QRect(5, 202, 188, 41));
    const ViewGeometry view = W().Geometry();
    EXPECT_EQ(view.OriginX, 367);
    // Both bars stand at 50 of 100: 734 / 2 = 367, and 595 / 2 = 297.5 is cut to 297.
    EXPECT_EQ(view.OriginY, 297);
}

TEST_F(MainWindowTest, WinMaxOpensMaximised)
{
    StartWith("[Window]\r\nWinMax=1\r\n");
    EXPECT_TRUE(W().windowState() & Qt::WindowMaximized);
    QTest::qWait(20);
    // The maximised size depends on the screen, so the test asks just for more area than the
    // normal 534 by 495.
    EXPECT_GT(W().Image1->width() * W().Image1->height(), 534 * 495);
    EXPECT_EQ(W().Image1->Picture().size(), W().Image1->size());
}

TEST_F(MainWindowTest, BadColourInTheSettingsIsShownAndStartUpGoesOn)
{
    Modals modals;
    modals.Then(CloseBox());
    // GBack comes before the bad GLine1 and keeps its value, while GLine1 and the checked size
    // stay 0.
    StartWith("[Color]\r\nGBack=clBlue\r\nGLine1=nonsense\r\n");
    ASSERT_TRUE(modals.WaitAnswered());
    ASSERT_EQ(modals.Seen().size(), 1u);
    const SeenWindow& seen = modals.Seen()[0];
    EXPECT_EQ(seen.caption, "Sorinda");
    EXPECT_EQ(seen.name, "ExceptionBox");
    EXPECT_EQ(seen.text, "'nonsense' は整数ではありません.");
    EXPECT_EQ(Settings.ColorGBack, 0x00FF0000);
    EXPECT_EQ(Settings.ColorGLine1, 0);
    EXPECT_EQ(Settings.SizeGLine1, 0);
    EXPECT_EQ(ZoomIndex, 0);
    EXPECT_TRUE(W().isVisible());
}

// A FIFO in the settings file's place: the start neither blocks nor takes it
// for a missing file; the error box names the file and why, and the window opens.
TEST_F(MainWindowTest, ASettingsFileThatIsNoFileIsShownAndStartUpGoesOn)
{
    const std::string path = dir_.IniPath();
    // The FIFO has to stand there before the start. Opening one for reading normally waits for a
    // writer, which would hang the test.
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    Modals modals;
    modals.Then(CloseBox());
    StartWith("");
    ASSERT_TRUE(modals.WaitAnswered());
    ASSERT_EQ(modals.Seen().size(), 1u);
    EXPECT_EQ(modals.Seen()[0].name, "ExceptionBox");
    EXPECT_EQ(modals.Seen()[0].text.toStdString(),
              path + " を読み込めません (通常のファイルではありません)");
    EXPECT_TRUE(Settings == TSettings{});
    EXPECT_EQ(ZoomIndex, 0);
    EXPECT_TRUE(W().isVisible());
}

TEST_F(MainWindowTest, File1ClosesTheWindow)
{
    StartWith("");
    W().File1->trigger();
    EXPECT_FALSE(W().isVisible());
}

TEST_F(MainWindowTest, ConfirmedOptionsAreSavedEvenWhenTheRepaintMeetsABadRow)
{
    StartWith("[Color]\r\nGBack=clBlue\r\n");
    W().SpeedButtonFor(1, Degree::One)->click();
    // Text that is not a number makes the repaint throw once the options are confirmed.
    W().A[0]->setText("1/2");
    W().B[0]->setText("1");
    Modals modals;
    modals
        .Then([this](QWidget* window) {
            ASSERT_EQ(window, options_.get());
            options_->CheckBox1->setChecked(true);
            // CheckBox2 asks for the defaults, which is why clBlue from the file ends as
            // 0x00000000 below.
            options_->CheckBox2->setChecked(true);
            QTest::mouseClick(options_->Button1, Qt::LeftButton);
        })
        .Then(CloseBox());
    W().O1->trigger();
    ASSERT_TRUE(modals.WaitAnswered());
    ASSERT_EQ(modals.Seen().size(), 2u);
    EXPECT_EQ(modals.Seen()[1].name, "ExceptionBox");
    EXPECT_EQ(modals.Seen()[1].text, "'1/2' は浮動小数点数ではありません.");
    TSettings saved;
    // Reading the file afresh shows that the save was done although the repaint failed.
    LoadSettings(saved, iniPath_);
    EXPECT_EQ(saved, Settings);
    EXPECT_EQ(saved.ColorGBack, 0x00000000);
    EXPECT_FALSE(options_->CheckBox2->isChecked());
}
