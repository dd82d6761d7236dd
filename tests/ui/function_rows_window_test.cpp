/*
 * Drives the main window with synthetic keys and clicks and checks how its function rows answer:
 * where the focus goes, what is shown or emptied, and when the graph is painted again. The tests
 * begin with StartWith(""), bring the focus and texts into a known state, take PictureKey(), act,
 * and take it again; a changed key counts as a repaint, an equal one as none. Setup order matters,
 * because leaving an entry box can itself repaint. The widget arrays count rows from 0, while
 * object names and SpeedButtonFor count from 1, so A[2] is "A3".
 */
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <array>

#include "support/ui/main_window_fixture.h"

using namespace sorinda;
using namespace sorinda::test;

namespace {

// Needs a focused widget: focusWidget() is null while no widget of the program has the focus, and
// the result is dereferenced unchecked.
std::string FocusName() { return QApplication::focusWidget()->objectName().toStdString(); }

class FunctionRowsWindowTest : public MainWindowFixture {};

}  // namespace

TEST_F(FunctionRowsWindowTest, EnterWalksTheChainInBothDegrees)
{
    StartWith("");
    struct Step {
        const char* from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* to;
    };
    // Rows 2 and 10 are switched to degree 1 below.
    const Step table[] = {
        {"A1", Qt::Key_Return, Qt::NoModifier, "A2"},
        {"A2", Qt::Key_Return, Qt::NoModifier, "B2"},
        {"B2", Qt::Key_Enter, Qt::KeypadModifier, "A3"},
        {"A3", Qt::Key_Return, Qt::ShiftModifier, "A4"},
        {"A4", Qt::Key_Return, Qt::ControlModifier, "A5"},
        {"A9", Qt::Key_Return, Qt::NoModifier, "A10"},
        {"A10", Qt::Key_Return, Qt::NoModifier, "B10"},
        {"B10", Qt::Key_Return, Qt::NoModifier, "A1"},
        {"A5", Qt::Key_Tab, Qt::NoModifier, "A6"},
        {"A6", Qt::Key_Escape, Qt::NoModifier, "A6"},
        {"A6", Qt::Key_1, Qt::NoModifier, "A6"},
    };
    // Must come before the walk: degree 1 shows the second box, so Enter goes A2, B2, A3 here,
    // while row 3, left in degree 2, goes straight from A3 to A4.
    W().SpeedButtonFor(2, Degree::One)->click();
    W().SpeedButtonFor(10, Degree::One)->click();
    for (const Step& step : table) {
        SCOPED_TRACE(step.from);
        auto* box = W().findChild<QLineEdit*>(step.from);
        // Focus is set anew for each step, so the table need not form one unbroken walk; A4 to A5
        // is followed by A9 to A10.
        box->setFocus();
        QTest::keyClick(box, step.key, step.modifiers);
        EXPECT_EQ(FocusName(), step.to);
    }
}

TEST_F(FunctionRowsWindowTest, EnterInTheLastRowOfDegreeTwoWrapsToTheFirst)
{
    StartWith("");
    // Row 10 keeps its start degree here, so A10 leads straight to A1 without the stop at B10 seen
    // in the test above.
    W().A[9]->setFocus();
    QTest::keyClick(W().A[9], Qt::Key_Return);
    EXPECT_EQ(FocusName(), "A1");
}

TEST_F(FunctionRowsWindowTest, EveryEnterRepaintsAndSelectsTheTargetText)
{
    StartWith("");
    // The target needs some text, since selectedText() of an empty box is empty whether or not the
    // box was selected.
    W().A[1]->setText("0.5");
    W().A[0]->setFocus();
    const qint64 before = PictureKey();
    QTest::keyClick(W().A[0], Qt::Key_Return);
    EXPECT_NE(PictureKey(), before);
    EXPECT_EQ(W().A[1]->selectedText(), "0.5");
    // Auto-repeat: each key-down moves one step.
    QTest::sendKeyEvent(QTest::KeyAction::Press, W().A[1], Qt::Key_Return, '\r', Qt::NoModifier);
    // The last argument marks the event as auto-repeat. It goes to A3 because the press before it,
    // sent without a release, has already moved the focus there from A2; the repeat then moves it
    // to A4.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
    QApplication::sendEvent(W().A[2], &repeat);
    EXPECT_EQ(FocusName(), "A4");
}

TEST_F(FunctionRowsWindowTest, DegreeButtonsSwitchTheRowWithoutRepainting)
{
    StartWith("");
    const qint64 before = PictureKey();
    struct Step {
        const char* what;
        const char* button;
        const char* otherButton;
        bool superscriptShown;
        bool plusAndBShown;
    };
    // Row 4 starts in degree 2.
    const Step steps[] = {
        {"1", "SpeedButton7", "SpeedButton8", false, true},
        {"1 again, already down: still empties", "SpeedButton7", "SpeedButton8", false, true},
        {"2", "SpeedButton8", "SpeedButton7", true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Both boxes are filled again before each click, so finding them empty afterwards proves
        // that this click emptied them, also when the button was already down.
        W().A[3]->setText("1");
        W().B[3]->setText("2");
        auto* button = W().findChild<QToolButton*>(step.button);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(button->isChecked());
        EXPECT_FALSE(W().findChild<QToolButton*>(step.otherButton)->isChecked());
        // isHidden() tells whether the widget itself was hidden, so the check does not depend on
        // the state of its parent windows.
        EXPECT_EQ(W().L[3]->isHidden(), !step.superscriptShown);
        EXPECT_EQ(W().P[3]->isHidden(), !step.plusAndBShown);
        EXPECT_EQ(W().B[3]->isHidden(), !step.plusAndBShown);
        EXPECT_TRUE(W().A[3]->text().isEmpty());
        EXPECT_TRUE(W().B[3]->text().isEmpty());
    }
    // The key dates from before the loop, so this one comparison covers all three clicks as well
    // as the setText calls between them.
    EXPECT_EQ(PictureKey(), before);
}

// Every row is built as its start degree's button would switch it: pressing that
// button shows and hides nothing.
TEST_F(FunctionRowsWindowTest, RowsAreBuiltAsTheStartDegreeShowsThem)
{
    StartWith("");
    for (int i = 0; i < RowCount; ++i) {
        SCOPED_TRACE(i + 1);
        const std::array<QWidget*, 4> parts = {W().L[i], W().P[i], W().A[i], W().B[i]};
        std::array<bool, 4> built{};
        // Recorded before the click, because the click would put right a row that was built in the
        // wrong state and so hide the difference.
        for (std::size_t k = 0; k < parts.size(); ++k) built[k] = parts[k]->isHidden();
        QToolButton* start = W().SpeedButtonFor(i + 1, StartDegree);
        EXPECT_TRUE(start->isChecked());
        // The button is already down, yet pressing it still runs the switch, as the repeated click
        // on SpeedButton7 in the test above shows.
        QTest::mouseClick(start, Qt::LeftButton);
        for (std::size_t k = 0; k < parts.size(); ++k)
            EXPECT_EQ(parts[k]->isHidden(), built[k]) << parts[k]->objectName().toStdString();
    }
}

TEST_F(FunctionRowsWindowTest, RowControlsTellAScreenReaderWhatTheyAreFor)
{
    StartWith("");
    const QString keys =
        "Alt+1: y = ax + b、Alt+2: y = ax²、Alt+H: グラフの表示/非表示、"
        "Alt+矢印キー: グラフの移動、F4: 入力アシスト";
    // Index 6 is row 7. The number must turn up in the object names, the accessible names and the
    // button names alike.
    EXPECT_EQ(W().A[6]->objectName(), "A7");
    EXPECT_EQ(W().B[6]->objectName(), "B7");
    EXPECT_EQ(W().A[6]->accessibleName(), "関数 7 の係数 a");
    EXPECT_EQ(W().B[6]->accessibleName(), "関数 7 の係数 b");
    EXPECT_EQ(W().A[6]->accessibleDescription(), "y = ax² または y = ax + b の a。" + keys);
    EXPECT_EQ(W().B[6]->accessibleDescription(), "y = ax + b の b。" + keys);
    const struct {
        const char* button;
        const char* caption;
        const char* name;
        const char* description;
    } buttons[] = {
        {"SpeedButton13", "1", "関数 7 の次数 1 (y = ax + b)", "入力欄で Alt+1"},
        {"SpeedButton14", "2", "関数 7 の次数 2 (y = ax²)", "入力欄で Alt+2"},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        auto* button = W().findChild<QToolButton*>(b.button);
        // Stops the test here if the name is not found, before the null pointer is used below.
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), b.caption);
        EXPECT_EQ(button->accessibleName(), b.name);
        EXPECT_EQ(button->accessibleDescription(), b.description);
    }
    EXPECT_EQ(W().L[6]->text(), "2");
}

TEST_F(FunctionRowsWindowTest, DegreeSwitchKeepsTheFocusInTheRow)
{
    StartWith("");
    W().A[2]->setFocus();
    QTest::mouseClick(W().SpeedButtonFor(3, Degree::One), Qt::LeftButton);
    EXPECT_EQ(FocusName(), "A3");
    // B3 can take the focus now because the click above put row 3 into degree 1.
    W().B[2]->setFocus();
    const qint64 before = PictureKey();
    // Degree 2 hides B3 while it holds the focus. The focus has to land on A3, and this forced
    // move out of a box must not count as leaving it, so the picture stays as it was.
    QTest::mouseClick(W().SpeedButtonFor(3, Degree::Two), Qt::LeftButton);
    EXPECT_EQ(FocusName(), "A3");
    EXPECT_EQ(PictureKey(), before);
}

TEST_F(FunctionRowsWindowTest, OnlyLeavingABoxForAnotherControlRepaints)
{
    StartWith("");
    struct Case {
        const char* what;
        // A failed ASSERT inside one of these functions leaves just that function; the loop still
        // compares the keys and goes on with the next case.
        std::function<void(TMainFrm&)> act;
        bool repaints;
    };
    const Case table[] = {
        {"tab", [](TMainFrm& w) { QTest::keyClick(w.A[0], Qt::Key_Tab); }, true},
        {"click into another box", [](TMainFrm& w) { QTest::mouseClick(w.A[5], Qt::LeftButton); },
         true},
        {"click a check box", [](TMainFrm& w) { w.CheckBox[9]->setFocus(Qt::MouseFocusReason); },
         true},
        {"click a push button", [](TMainFrm& w) { QTest::mouseClick(w.Button1, Qt::LeftButton); },
         true},
        {"the menu bar takes the keyboard, then a click into another box",
         [](TMainFrm& w) {
             // The focus travels from A1 over the menu bar to A4, so the box is left in two stages
             // and the repaint must still happen by the end.
             w.menuBar()->setFocus(Qt::ShortcutFocusReason);
             QTest::mouseClick(w.A[3], Qt::LeftButton);
         },
         true},
        {"click a degree button",
         [](TMainFrm& w) { QTest::mouseClick(w.SpeedButtonFor(10, Degree::Two), Qt::LeftButton); },
         false},
        {"click the picture",
         [](TMainFrm& w) { QTest::mouseClick(w.Image1, Qt::LeftButton, {}, QPoint(5, 5)); }, false},
        {"another window takes the focus and gives it back",
         [](TMainFrm& w) {
             QWidget other;
             other.show();
             other.activateWindow();
             // Waits until the other window is really active, so that A1 has lost the focus before
             // it is given back.
             ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
             other.close();
             w.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
         },
         false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        W().A[0]->setFocus();
        ASSERT_EQ(FocusName(), "A1");
        // Taken after the focus is back in A1, so a repaint caused by leaving the previous case's
        // widget is not counted for this one.
        const qint64 before = PictureKey();
        c.act(W());
        if (c.repaints) {
            EXPECT_NE(PictureKey(), before);
        } else {
            EXPECT_EQ(PictureKey(), before);
        }
    }
}

TEST_F(FunctionRowsWindowTest, CheckBoxClickRepaintsAndHidesTheCurve)
{
    StartWith("");
    W().A[0]->setText("1");
    // With the focus on a button, no entry box is left when the check box is clicked, so the
    // change below comes from the check box itself.
    W().Button1->setFocus();
    // setText alone does not repaint, so the curve of the new coefficient is painted explicitly.
    W().Redraw();
    const QColor lime(0, 255, 0);
    // y = x² passes pixel (297, 217): one unit right of and one above the origin.
    EXPECT_EQ(QColor(W().Image1->Picture().pixel(296, 219)), lime);
    QTest::mouseClick(W().CheckBox[0], Qt::LeftButton);
    EXPECT_FALSE(W().CheckBox[0]->isChecked());
    EXPECT_NE(QColor(W().Image1->Picture().pixel(296, 219)), lime);
    QTest::mouseClick(W().CheckBox[0], Qt::LeftButton);
    EXPECT_EQ(QColor(W().Image1->Picture().pixel(296, 219)), lime);
}

TEST_F(FunctionRowsWindowTest, ClearEmptiesEveryBoxAndKeepsTheRest)
{
    StartWith("");
    // Row 1's degree and row 5's check box are moved away from their start values; otherwise a
    // clear that reset them would go unnoticed.
    W().SpeedButtonFor(1, Degree::One)->click();
    W().CheckBox[4]->setChecked(false);
    for (int i = 0; i < 10; ++i) {
        W().A[i]->setText(QString::number(i + 1));
        W().B[i]->setText("3");
    }
    // Moves the focus out of the boxes before the key is taken, so the repaint seen below is the
    // work of Button2.
    W().Button1->setFocus();
    const qint64 before = PictureKey();
    QTest::mouseClick(W().Button2, Qt::LeftButton);
    EXPECT_NE(PictureKey(), before);
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(W().A[i]->text().isEmpty());
        EXPECT_TRUE(W().B[i]->text().isEmpty());
    }
    EXPECT_TRUE(W().SpeedButtonFor(1, Degree::One)->isChecked());
    EXPECT_FALSE(W().B[0]->isHidden());
    EXPECT_FALSE(W().CheckBox[4]->isChecked());
    EXPECT_EQ(FocusName(), "Button2");
}

TEST_F(FunctionRowsWindowTest, RedrawButtonOnlyMovesTheFocus)
{
    StartWith("");
    // Starting on a button separates this from the case where a click on Button1 repaints because
    // it takes the focus out of A1. From Button2 no box is left, and the picture must stay.
    W().Button2->setFocus();
    const qint64 before = PictureKey();
    QTest::mouseClick(W().Button1, Qt::LeftButton);
    EXPECT_EQ(FocusName(), "Button1");
    EXPECT_EQ(PictureKey(), before);
}

TEST_F(FunctionRowsWindowTest, BadLineShowsItsMessageAndLeavesTheEarlierRowsDrawn)
{
    StartWith("");
    W().A[0]->setText("1");
    W().SpeedButtonFor(2, Degree::One)->click();
    // The decimal comma makes row 2 unreadable as a number. Rows 1 and 3 hold valid values on
    // either side of it, which shows where the painting stops.
    W().A[1]->setText("1,5");
    W().B[1]->setText("1");
    W().A[2]->setText("-1");
    Modals modals;
    // The answer is queued before the key press, since the message opens as a result of that key.
    modals.Then(CloseBox());
    W().A[0]->setFocus();
    // Tab leaves A1 and so starts the repaint that runs into row 2.
    QTest::keyClick(W().A[0], Qt::Key_Tab);
    ASSERT_TRUE(modals.WaitAnswered());
    // Must hold before Seen()[0] is read, and it also rules out a second message.
    ASSERT_EQ(modals.Seen().size(), 1u);
    const SeenWindow& seen = modals.Seen()[0];
    EXPECT_EQ(seen.caption, "Sorinda");
    EXPECT_EQ(seen.name, "ExceptionBox");
    EXPECT_EQ(seen.text, "'1,5' は浮動小数点数ではありません.");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    const QImage& picture = W().Image1->Picture();
    EXPECT_EQ(QColor(picture.pixel(296, 219)), QColor(0, 255, 0));  // row 1 drawn
    EXPECT_NE(QColor(picture.pixel(296, 275)), QColor(255, 0, 0));  // row 3 missing
    QTest::qWait(50);  // a second box, posted, would have opened by now
    EXPECT_EQ(modals.Seen().size(), 1u);
}

TEST_F(FunctionRowsWindowTest, EnterOnAFocusedButtonClicksIt)
{
    StartWith("");
    W().A[0]->setText("1");
    W().Button2->setFocus();
    QTest::keyClick(W().Button2, Qt::Key_Return);
    // An empty A1 is the sign that Return worked as a click on Button2, which empties the boxes.
    EXPECT_TRUE(W().A[0]->text().isEmpty());
}

TEST_F(FunctionRowsWindowTest, RepaintErrorOnTheEnterChainIsShownOnce)
{
    StartWith("");
    W().SpeedButtonFor(1, Degree::One)->click();
    // The focus moves before the bad text goes in. Leaving another box repaints, and with the text
    // already in place that could open the message before an answer is queued.
    W().B[0]->setFocus();
    W().A[0]->setText("<b>1</b>");
    W().B[0]->setText("1");
    Modals modals;
    modals.Then(OnBox([](QMessageBox* box) { box->buttons().value(0)->click(); }));
    // Enter repaints and also moves the focus out of B1, which is a reason to repaint too. Both
    // would meet the same bad text, but the pupil must see one message.
    QTest::keyClick(W().B[0], Qt::Key_Return);
    ASSERT_TRUE(modals.WaitAnswered());
    QTest::qWait(50);  // a second box, posted, would have opened by now
    ASSERT_EQ(modals.Seen().size(), 1u);
    const SeenWindow& seen = modals.Seen()[0];
    EXPECT_EQ(seen.kind, "QMessageBox");
    EXPECT_EQ(seen.name, "ExceptionBox");
    EXPECT_EQ(seen.caption, "Sorinda");
    // The focus can be asked for once the main window is active again after the message has
    // closed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&W()));
    // The step along the chain is completed even though the repaint failed.
    EXPECT_EQ(FocusName(), "A2");
    // What the pupil typed is shown as typed, never read as markup.
    EXPECT_EQ(seen.text, "'<b>1</b>' は浮動小数点数ではありません.");
    EXPECT_EQ(seen.format, Qt::PlainText);
}

TEST_F(FunctionRowsWindowTest, AltKeysInABoxWorkTheRowWithoutTheMouse)
{
    StartWith("");
    QLineEdit* a3 = W().A[2];
    a3->setFocus();
    QTest::keyClicks(a3, "7");
    QTest::keyClick(a3, Qt::Key_1, Qt::AltModifier);
    EXPECT_TRUE(W().SpeedButtonFor(3, Degree::One)->isChecked());
    EXPECT_TRUE(W().B[2]->isVisible());
    // An empty box shows two things: the switch removed the 7, and the 1 of Alt+1 was not typed as
    // text.
    EXPECT_EQ(a3->text(), "");

    QTest::keyClicks(a3, "1");
    W().B[2]->setFocus();
    QTest::keyClicks(W().B[2], "2");
    // Sent from B3, the box that the switch hides, so the focus has to return to A3.
    QTest::keyClick(W().B[2], Qt::Key_2, Qt::AltModifier);
    EXPECT_TRUE(W().SpeedButtonFor(3, Degree::Two)->isChecked());
    EXPECT_FALSE(W().B[2]->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), a3);
    EXPECT_EQ(a3->text(), "");

    QTest::keyClicks(a3, "1");
    W().Redraw();
    // A copy of the image, which keeps its pixels when the window paints again. Comparing images
    // instead of keys lets the second Alt+H prove that the same picture came back, although it was
    // painted anew.
    const QImage drawn = W().Image1->Picture();
    QTest::keyClick(a3, Qt::Key_H, Qt::AltModifier);
    EXPECT_FALSE(W().CheckBox[2]->isChecked());
    EXPECT_NE(W().Image1->Picture(), drawn);
    QTest::keyClick(a3, Qt::Key_H, Qt::AltModifier);
    EXPECT_TRUE(W().CheckBox[2]->isChecked());
    EXPECT_EQ(W().Image1->Picture(), drawn);
    EXPECT_EQ(a3->text(), "1");
}

TEST_F(FunctionRowsWindowTest, AltArrowsPanAsTheScrollbarArrowsDo)
{
    StartWith("");
    W().A[0]->setFocus();
    // The cases build on one another and must stay in this order: Right and Down bring the
    // scrollbars to 51, 51, then Left and Up take them back to 50, 50.
    const struct {
        Qt::Key key;
        int horizontal;
        int vertical;
    } cases[] = {{Qt::Key_Right, 51, 50},
                 {Qt::Key_Down, 51, 51},
                 {Qt::Key_Left, 50, 51},
                 {Qt::Key_Up, 50, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const qint64 before = PictureKey();
        QTest::keyClick(W().A[0], c.key, Qt::AltModifier);
        EXPECT_EQ(W().ScrollBar1->value(), c.horizontal);
        EXPECT_EQ(W().ScrollBar2->value(), c.vertical);
        EXPECT_NE(PictureKey(), before);
    }
    // Plain arrow keys may move a caret or the focus; with Alt the focus must stay in the box.
    EXPECT_EQ(QApplication::focusWidget(), W().A[0]);
}
