/*
 * Tests the on-screen keypad that fills an entry box of the main window. InputAssistTest holds a
 * plain window with one box and one keypad; its helpers open the keypad, and Answered runs the
 * test's clicks while it is open as a modal window. An answer therefore has to close the keypad
 * before the opening call can return, and the box is checked afterwards. The keypad object lives
 * through a whole test, so its text and position from one opening can be compared with the next.
 */
#include "entry/input_assist.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/ui/modals.h"
#include "support/ui/user_input.h"
#include "toolkit/dialogs.h"
#include "toolkit/fonts.h"

namespace sorinda {
namespace {

using test::Click;
using test::PressOnFocus;

// Runs `open`; when `keypad` appears as the active modal window, `answer` drives
// it and must close it. Returns whether the keypad appeared and was answered. A
// missing or unclosed keypad, or any other modal window, fails the test instead of
// hanging it.
bool Answered(TInputAssistDlg& keypad, const std::function<void()>& open,
              const std::function<void()>& answer)
{
    test::Modals modals;
    // Queued before open() runs, because that call does not return until the keypad has closed.
    // The references stay valid since the answer runs inside that call.
    modals.Then([&](QWidget* w) {
        EXPECT_EQ(QApplication::activeModalWidget(), &keypad)
            << "the active modal window is not the keypad";
        EXPECT_EQ(w, &keypad) << "the modal window is not the keypad";
        // The answer clicks the keypad's own controls, so it is not run against some other window.
        if (w == &keypad) answer();
    });
    open();
    // Exactly one window may have been seen; a message opened besides the keypad makes the result
    // false.
    return modals.WaitAnswered() && modals.Seen().size() == 1;
}

class InputAssistTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Position and size matter beyond looks: the expected keypad positions in
        // LaterOpeningsOpenWhereItWasLastClosed are worked out from them.
        main.setWindowTitle("Sorinda");
        main.move(100, 80);
        main.resize(400, 300);
        // The window is the parent and deletes the box with itself.
        box = new QLineEdit(&main);
        box->setGeometry(10, 10, 50, 20);
        box->setText("0.5");
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    }

    // A click into the entry box with the option on.
    void ClickBox(const std::function<void()>& answer)
    {
        EXPECT_TRUE(Answered(
            dlg, [&] { InputAssistShow(true, dlg, *box, &main); }, answer));
    }

    int ModalResult(const std::function<void()>& answer)
    {
        // Stays at -1 unless ShowModalOver returns. The entry box is not passed along here, so
        // this shows the result code alone.
        int result = -1;
        EXPECT_TRUE(Answered(
            dlg, [&] { result = dlg.ShowModalOver(&main); }, answer));
        return result;
    }

    QWidget main;
    QLineEdit* box = nullptr;
    TInputAssistDlg dlg;
};

TEST_F(InputAssistTest, OptionOffOpensNothing)
{
    // Any modal window opening here fails the test.
    test::Modals noneExpected;
    InputAssistShow(false, dlg, *box, &main);
    // Gives a window that was posted for later the time to open before the list is checked.
    QTest::qWait(50);
    EXPECT_EQ(noneExpected.Opened(), std::vector<std::string>());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(box->text(), "0.5");
}

TEST_F(InputAssistTest, OneMinusPointConfirmedWritesExactlyThoseThree)
{
    ClickBox([&] {
        Click(dlg.B1);
        Click(dlg.Button4);
        Click(dlg.Button10);
        // The keypad does not judge whether the text is a number; it keeps the characters in the
        // order pressed.
        EXPECT_EQ(dlg.Edit1->text(), "1-.");
        Click(dlg.Button1);
    });
    EXPECT_EQ(box->text(), "1-.");
}

TEST_F(InputAssistTest, EveryKeyAppendsItsCaption)
{
    ClickBox([&] {
        // Point and minus come twice, to show that a second one is not refused.
        for (QPushButton* key :
             {dlg.B0, dlg.B1, dlg.B2, dlg.B3, dlg.B4, dlg.B5, dlg.B6, dlg.B7, dlg.B8, dlg.B9,
              dlg.Button10, dlg.Button4, dlg.Button10, dlg.Button4})
            Click(key);
        Click(dlg.Button1);
    });
    EXPECT_EQ(box->text(), "0123456789.-.-");
}

TEST_F(InputAssistTest, OpensEmptyEveryTimeAndNeverShowsTheBoxText)
{
    ClickBox([&] {
        EXPECT_EQ(dlg.Edit1->text(), "");
        // Leaves 55 in the keypad and cancels, so the next opening would show it if the old text
        // were kept.
        Click(dlg.B5);
        Click(dlg.B5);
        Click(dlg.Button2);
    });
    EXPECT_EQ(box->text(), "0.5");

    ClickBox([&] {
        EXPECT_EQ(dlg.Edit1->text(), "");
        // Typed and clicked characters share one text: 42 from the keyboard and 7 from the key
        // give 427.
        QTest::keyClicks(dlg.Edit1, "42");
        Click(dlg.B7);
        EXPECT_EQ(dlg.Edit1->text(), "427");
        Click(dlg.Button1);
    });
    EXPECT_EQ(box->text(), "427");

    ClickBox([&] {
        EXPECT_EQ(dlg.Edit1->text(), "");
        Click(dlg.Button2);
    });
    EXPECT_EQ(box->text(), "427");
}

TEST_F(InputAssistTest, DeleteEmptiesAllAndLaterKeysStartANewText)
{
    ClickBox([&] {
        Click(dlg.B1);
        Click(dlg.B2);
        Click(dlg.B3);
        // Removes the whole text and not just the last character: after 1, 2, 3 nothing is left,
        // and the next keys give "4." alone.
        Click(dlg.Button3);
        EXPECT_EQ(dlg.Edit1->text(), "");
        Click(dlg.B4);
        Click(dlg.Button10);
        Click(dlg.Button1);
    });
    EXPECT_EQ(box->text(), "4.");
}

TEST_F(InputAssistTest, ConfirmingAnEmptyKeypadEmptiesTheBox)
{
    // Confirming without input replaces 0.5 with nothing, whereas cancelling leaves 0.5 in place.
    ClickBox([&] { Click(dlg.Button1); });
    EXPECT_EQ(box->text(), "");
}

TEST_F(InputAssistTest, EveryWayOfCancellingGivesCancelAndLeavesTheBox)
{
    const struct {
        const char* way;
        std::function<void(TInputAssistDlg&)> cancel;
    } ways[] = {
        {"中止", [](TInputAssistDlg& d) { Click(d.Button2); }},
        {"Esc on a key", [](TInputAssistDlg&) { PressOnFocus(Qt::Key_Escape); }},
        {"Esc in the edit box",
         [](TInputAssistDlg& d) {
             // Puts the focus into the line edit, so Escape has to work from there as well as from
             // a key.
             d.Edit1->setFocus();
             PressOnFocus(Qt::Key_Escape);
         }},
        {"close box",
         [](TInputAssistDlg& d) {
             // Sends the dialog the event that a click on the close button of its title bar would
             // cause.
             QCloseEvent close;
             QApplication::sendEvent(&d, &close);
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        const auto answer = [&] {
            // Leaves a 9 in the keypad, so a cancel that still wrote its text would change the
            // box.
            Click(dlg.B9);
            w.cancel(dlg);
        };
        // Each way runs twice: here for the result code, below through InputAssistShow for the
        // effect on the box.
        EXPECT_EQ(ModalResult(answer), mrCancel);
        box->setText("0.5");
        ClickBox(answer);
        EXPECT_EQ(box->text(), "0.5");
    }
}

TEST_F(InputAssistTest, ConfirmGivesOk)
{
    EXPECT_EQ(ModalResult([&] { Click(dlg.Button1); }), mrOk);
}

TEST_F(InputAssistTest, KeysAppendAtTheEndWhateverTheCaretOrSelection)
{
    ClickBox([&] {
        Click(dlg.B1);
        Click(dlg.B2);
        dlg.Edit1->setFocus();
        // Inserting at the caret would give 312; the expected 123 shows that the key adds at the
        // end.
        dlg.Edit1->setCursorPosition(0);
        Click(dlg.B3);
        EXPECT_EQ(dlg.Edit1->text(), "123");
        dlg.Edit1->setFocus();
        // Selects the 12 of 123. Replacing the selection would give 43, but the 4 is added and
        // gives 1234.
        dlg.Edit1->setSelection(0, 2);
        Click(dlg.B4);
        EXPECT_EQ(dlg.Edit1->text(), "1234");
        Click(dlg.Button1);
    });
    EXPECT_EQ(box->text(), "1234");
}

TEST_F(InputAssistTest, EnterAfterClickingAKeyAppendsItAgain)
{
    ClickBox([&] {
        Click(dlg.B2);
        Click(dlg.Button10);
        // A clicked key keeps the focus, which is what sends the next two presses to it.
        ASSERT_EQ(QApplication::focusWidget(), dlg.Button10);
        PressOnFocus(Qt::Key_Return);
        PressOnFocus(Qt::Key_Enter);
        EXPECT_TRUE(dlg.isVisible());
        // One point from the click and one each from Return and Enter. The default button,
        // Button1, must not take these presses, or the keypad would have closed.
        EXPECT_EQ(dlg.Edit1->text(), "2...");
        Click(dlg.Button1);
    });
    EXPECT_EQ(box->text(), "2...");
}

TEST_F(InputAssistTest, EnterInTheEditBoxConfirms)
{
    ClickBox([&] {
        Click(dlg.B6);
        dlg.Edit1->setFocus();
        QTest::keyClicks(dlg.Edit1, "-0");
        // With the focus in the line edit, Enter confirms: the clicked 6 and the typed -0 reach
        // the box as 6-0.
        PressOnFocus(Qt::Key_Return);
    });
    EXPECT_EQ(box->text(), "6-0");
}

TEST_F(InputAssistTest, WindowAndControls)
{
    EXPECT_EQ(dlg.windowTitle(), "Input Assist");
    EXPECT_EQ(dlg.size(), QSize(178, 191));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(dlg.minimumSize(), QSize(178, 191));
    EXPECT_EQ(dlg.maximumSize(), QSize(178, 191));
    const Qt::WindowFlags flags = dlg.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(dlg.font().family(), UiFontFamily);
    EXPECT_EQ(dlg.font().pixelSize(), 12);
    EXPECT_TRUE(dlg.Button1->isDefault());

    // Window stands for 12 pixels, KeyFont for 16, and KeyBold for 16 in bold.
    enum Font { Window, KeyFont, KeyBold };
    // The row order is also the expected Tab order, which the loop at the end walks through, so
    // rows cannot be rearranged for looks.
    const struct {
        QWidget* member;
        const char* name;
        QRect bounds;
        const char* caption;
        Font font;
    } table[] = {
        {dlg.Edit1, "Edit1", {8, 8, 113, 20}, "", Window},
        {dlg.B7, "B7", {8, 32, 33, 33}, "7", KeyFont},
        {dlg.B8, "B8", {48, 32, 33, 33}, "8", KeyFont},
        {dlg.B9, "B9", {88, 32, 33, 33}, "9", KeyFont},
        {dlg.B4, "B4", {8, 72, 33, 33}, "4", KeyFont},
        {dlg.B5, "B5", {48, 72, 33, 33}, "5", KeyFont},
        {dlg.B6, "B6", {88, 72, 33, 33}, "6", KeyFont},
        {dlg.B1, "B1", {8, 112, 33, 33}, "1", KeyFont},
        {dlg.B2, "B2", {48, 112, 33, 33}, "2", KeyFont},
        {dlg.B3, "B3", {88, 112, 33, 33}, "3", KeyFont},
        {dlg.B0, "B0", {8, 152, 73, 33}, "0", KeyFont},
        {dlg.Button10, "Button10", {88, 152, 33, 33}, ".", KeyBold},
        {dlg.Button1, "Button1", {136, 128, 33, 57}, "決定", Window},
        {dlg.Button2, "Button2", {136, 88, 33, 33}, "中止", Window},
        {dlg.Button3, "Button3", {136, 48, 33, 33}, "削除", Window},
        {dlg.Button4, "Button4", {136, 6, 33, 33}, "-", KeyBold},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(dlg.findChild<QWidget*>(row.name), row.member);
        EXPECT_EQ(row.member->geometry(), row.bounds);
        EXPECT_EQ(row.member->font().family(), UiFontFamily);
        EXPECT_EQ(row.member->font().pixelSize(), row.font == Window ? 12 : 16);
        EXPECT_EQ(row.member->font().bold(), row.font == KeyBold);
        if (auto* button = qobject_cast<QPushButton*>(row.member))
            EXPECT_EQ(button->text(), QString::fromUtf8(row.caption));
        else
            EXPECT_EQ(qobject_cast<QLineEdit*>(row.member)->text(), "");
    }

    dlg.show();
    // The focus checks need an active window; until then focusWidget() may not be the line edit.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    ASSERT_EQ(QApplication::focusWidget(), dlg.Edit1);
    const int count = static_cast<int>(std::size(table));
    for (int step = 1; step <= count; ++step) {
        PressOnFocus(Qt::Key_Tab);
        // The remainder closes the circle: with 16 rows, step 1 expects B7 and step 16 gives index
        // 0, the line edit again.
        EXPECT_EQ(QApplication::focusWidget(), table[step % count].member) << "after tab " << step;
    }
    dlg.hide();
}

TEST_F(InputAssistTest, FirstOpeningIsCentredOverTheMainWindow)
{
    // Offscreen windows carry a 2-pixel frame: the keypad's outer size is 182 × 195.
    const struct {
        QPoint mainPos;
        QSize mainClient;
        // Outer position of the keypad. First case: 100 + (404 − 182) / 2 = 211 and 80 + (304 −
        // 195) / 2 = 134. In the last case the sums are −29 and −60, and both are raised to 0 so
        // that the keypad stays on the screen.
        QPoint expected;
    } cases[] = {
        {{100, 80}, {400, 300}, {211, 134}},
        // Negative odd differences truncate toward zero: 300 + (105 − 182) / 2 = 262.
        {{300, 200}, {101, 60}, {262, 135}},
        {{10, 5}, {100, 60}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mainPos.x() << "," << c.mainPos.y());
        main.move(c.mainPos);
        main.resize(c.mainClient);
        // Lets pending move and resize events run before the frame is measured.
        QTest::qWait(0);
        ASSERT_EQ(main.frameGeometry(), QRect(c.mainPos, c.mainClient + QSize(4, 4)));
        // A new keypad for each case, since one that was opened before comes up where it was last
        // closed.
        TInputAssistDlg fresh;
        QRect opened;
        EXPECT_TRUE(Answered(
            fresh, [&] { fresh.ShowModalOver(&main); },
            [&] {
                opened = fresh.frameGeometry();
                Click(fresh.Button2);
            }));
        EXPECT_EQ(opened, QRect(c.expected, QSize(182, 195)));
    }
}

TEST_F(InputAssistTest, LaterOpeningsOpenWhereItWasLastClosed)
{
    std::vector<QPoint> opened;
    const auto record = [&](bool moveIt) {
        // Read before the move, so the list holds where the keypad opened and not where it was
        // closed.
        opened.push_back(dlg.frameGeometry().topLeft());
        if (moveIt) dlg.move(40, 50);
        Click(dlg.Button2);
    };
    ClickBox([&] { record(false); });
    // Centring again over the moved window would give (411, 304); the second opening must still be
    // at (211, 134).
    main.move(300, 250);
    ClickBox([&] { record(true); });
    ClickBox([&] { record(false); });
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], QPoint(211, 134));
    EXPECT_EQ(opened[1], QPoint(211, 134));
    // The second answer moved the keypad to this point before closing it.
    EXPECT_EQ(opened[2], QPoint(40, 50));
}

}  // namespace
}  // namespace sorinda
