#include <QPushButton>
#include <QToolButton>
#include <string>
#include <vector>

#include "main_window_fixture.h"

using namespace sorinda;
using namespace sorinda::test;

namespace {

// Composes the text on the keypad with its own keys, then presses "決定".
Modals::Answer Compose(std::vector<const char*> keys)
{
    return [keys](QWidget* w) {
        auto* keypad = dynamic_cast<TInputAssistDlg*>(w);
        ASSERT_NE(keypad, nullptr);
        EXPECT_EQ(keypad, InputAssistDlg);
        for (const char* key : keys) {
            QTest::mouseClick(keypad->findChild<QPushButton*>(key), Qt::LeftButton);
        }
        QTest::mouseClick(keypad->Button1, Qt::LeftButton);
    };
}

}  // namespace

TEST_F(MainWindowTest, ClickWithTheOptionOffOpensNothing)
{
    StartWith("");
    Modals noneExpected;
    QTest::mouseClick(W().A[0], Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_EQ(noneExpected.Opened(), std::vector<std::string>());
    EXPECT_TRUE(W().A[0]->hasFocus());
}

TEST_F(MainWindowTest, ClickOpensTheKeypadAndItsTextReplacesTheBox)
{
    StartWith("[Window]\r\nInputAssist=1\r\n");
    W().A[1]->setText("9");
    Modals modals;
    modals.Then(Compose({"B1", "Button4", "Button10"}));
    QTest::mouseClick(W().A[1], Qt::LeftButton);
    EXPECT_TRUE(modals.WaitAnswered());
    ASSERT_EQ(modals.Seen().size(), 1u);
    EXPECT_EQ(modals.Seen()[0].caption, "Input Assist");
    EXPECT_EQ(W().A[1]->text(), "1-.");
    ASSERT_TRUE(QTest::qWaitForWindowActive(&W()));
    EXPECT_TRUE(W().A[1]->hasFocus());
}

TEST_F(MainWindowTest, ClickIntoTheFocusedBoxOpensTheKeypadToo)
{
    StartWith("[Window]\r\nInputAssist=1\r\n");
    W().A[0]->setFocus();
    Modals modals;
    modals.Then(Compose({"B5"}));
    QTest::mouseClick(W().A[0], Qt::LeftButton);
    EXPECT_TRUE(modals.WaitAnswered());
    EXPECT_EQ(W().A[0]->text(), "5");
}

TEST_F(MainWindowTest, TabAndEnterIntoABoxOpenNothing)
{
    StartWith("[Window]\r\nInputAssist=1\r\n");
    Modals noneExpected;
    W().A[0]->setFocus();
    QTest::keyClick(W().A[0], Qt::Key_Tab);
    QTest::keyClick(W().A[1], Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_EQ(noneExpected.Opened(), std::vector<std::string>());
    EXPECT_TRUE(W().A[2]->hasFocus());
}

TEST_F(MainWindowTest, KeypadResultWaitsForTheNextRepaint)
{
    StartWith("[Window]\r\nInputAssist=1\r\n");
    W().A[0]->setFocus();
    const qint64 before = PictureKey();
    Modals modals;
    modals.Then(Compose({"B1"}));
    QTest::mouseClick(W().A[0], Qt::LeftButton);
    EXPECT_TRUE(modals.WaitAnswered());
    EXPECT_EQ(W().A[0]->text(), "1");
    EXPECT_EQ(PictureKey(), before);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&W()));
    EXPECT_TRUE(W().A[0]->hasFocus());
    QTest::keyClick(W().A[0], Qt::Key_Tab);
    EXPECT_NE(PictureKey(), before);
    EXPECT_EQ(QColor(W().Image1->Picture().pixel(296, 219)), QColor(0, 255, 0));
}

TEST_F(MainWindowTest, F4OpensTheKeypadForTheFocusedBox)
{
    StartWith("[Window]\r\nInputAssist=1\r\n");
    W().SpeedButton[4]->click();
    W().B[2]->setFocus();
    Modals modals;
    modals.Then(Compose({"B7"}));
    QTest::keyClick(W().B[2], Qt::Key_F4);
    EXPECT_TRUE(modals.WaitAnswered());
    EXPECT_EQ(W().B[2]->text(), "7");
    ASSERT_TRUE(QTest::qWaitForWindowActive(&W()));
    EXPECT_TRUE(W().B[2]->hasFocus());
}

TEST_F(MainWindowTest, F4WithTheOptionOffOpensNothing)
{
    StartWith("");
    Modals noneExpected;
    W().A[0]->setFocus();
    QTest::keyClick(W().A[0], Qt::Key_F4);
    QTest::qWait(50);
    EXPECT_TRUE(noneExpected.Seen().empty());
    EXPECT_TRUE(W().A[0]->hasFocus());
}
