#include <QAccessible>
#include <QInputMethodQueryEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/ui/main_window_fixture.h"

using namespace sorinda;
using namespace sorinda::test;

// The main window with nothing added.
// What a user does that must not open the keypad, and the box that then has the focus.
struct QuietCase {
    const char* name;
    bool optionOn;
    std::function<void(TMainFrm&)> act;
    int focusedBox;

    friend void PrintTo(const QuietCase& c, std::ostream* out) { *out << c.name; }
};

class KeypadClickTest : public MainWindowFixture,
                        public ::testing::WithParamInterface<QuietCase> {};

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

TEST_F(KeypadClickTest, ClickOpensTheKeypadAndItsTextReplacesTheBox)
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

TEST_F(KeypadClickTest, ClickIntoTheFocusedBoxOpensTheKeypadToo)
{
    StartWith("[Window]\r\nInputAssist=1\r\n");
    W().A[0]->setFocus();
    Modals modals;
    modals.Then(Compose({"B5"}));
    QTest::mouseClick(W().A[0], Qt::LeftButton);
    EXPECT_TRUE(modals.WaitAnswered());
    EXPECT_EQ(W().A[0]->text(), "5");
}

TEST_F(KeypadClickTest, KeypadResultWaitsForTheNextRepaint)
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

TEST_F(KeypadClickTest, F4OpensTheKeypadForTheFocusedBox)
{
    StartWith("[Window]\r\nInputAssist=1\r\n");
    W().SpeedButtonFor(3, Degree::One)->click();
    W().B[2]->setFocus();
    Modals modals;
    modals.Then(Compose({"B7"}));
    QTest::keyClick(W().B[2], Qt::Key_F4);
    EXPECT_TRUE(modals.WaitAnswered());
    EXPECT_EQ(W().B[2]->text(), "7");
    ASSERT_TRUE(QTest::qWaitForWindowActive(&W()));
    EXPECT_TRUE(W().B[2]->hasFocus());
}

// F4 in A3, 1.5, Return, Return, Tab: the keypad's box keeps the input method out, as
// the coefficient boxes do, so that the keys go in as typed; "１．５" from Mozc
// drew y = 0 for the row without a word.
TEST_F(KeypadClickTest, TheKeypadTakesTheKeysAsTypedWhateverTheInputMethod)
{
    StartWith("[Window]\r\nInputAssist=1\r\n");
    QLineEdit* a3 = W().A[2];
    a3->setFocus();
    Modals modals;
    modals.Then([](QWidget* w) {
        auto* keypad = dynamic_cast<TInputAssistDlg*>(w);
        ASSERT_NE(keypad, nullptr);
        ASSERT_EQ(QGuiApplication::focusObject(), keypad->Edit1);
        // What an input method asks the focused control before it takes its keys.
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QApplication::sendEvent(QGuiApplication::focusObject(), &query);
        EXPECT_FALSE(query.value(Qt::ImEnabled).toBool());
        EXPECT_FALSE(keypad->Edit1->testAttribute(Qt::WA_InputMethodEnabled));
        QTest::keyClicks(keypad->Edit1, "1.5");
        QTest::keyClick(keypad->Edit1, Qt::Key_Return);
        EXPECT_FALSE(keypad->isVisible()) << "Return did not confirm the keypad";
    });
    QTest::keyClick(a3, Qt::Key_F4);
    ASSERT_TRUE(modals.WaitAnswered());
    EXPECT_EQ(a3->text(), "1.5");
    ASSERT_TRUE(QTest::qWaitForWindowActive(&W()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(a3->text(), "1.5");
    QAccessibleInterface* surface = QAccessible::queryAccessibleInterface(W().Image1);
    ASSERT_NE(surface, nullptr);
    const QString description = surface->text(QAccessible::Description);
    const QStringList row3 = description.split('\n').filter(QRegularExpression("^関数 3（"));
    ASSERT_EQ(row3.size(), 1) << description.toStdString();
    EXPECT_TRUE(row3[0].contains("）: y = 1.5x²。")) << description.toStdString();
}

TEST_P(KeypadClickTest, OpensNothing)
{
    const QuietCase& c = GetParam();
    StartWith(c.optionOn ? "[Window]\r\nInputAssist=1\r\n" : "");
    Modals noneExpected;
    c.act(W());
    QTest::qWait(50);
    EXPECT_EQ(noneExpected.Opened(), std::vector<std::string>());
    EXPECT_TRUE(noneExpected.Seen().empty());
    EXPECT_TRUE(W().A[c.focusedBox]->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeypadClickTest,
    ::testing::Values(QuietCase{"ClickWithTheOptionOff", false,
                                [](TMainFrm& w) { QTest::mouseClick(w.A[0], Qt::LeftButton); }, 0},
                      QuietCase{"TabAndEnterIntoABox", true,
                                [](TMainFrm& w) {
                                    w.A[0]->setFocus();
                                    QTest::keyClick(w.A[0], Qt::Key_Tab);
                                    QTest::keyClick(w.A[1], Qt::Key_Return);
                                },
                                2},
                      QuietCase{"F4WithTheOptionOff", false,
                                [](TMainFrm& w) {
                                    w.A[0]->setFocus();
                                    QTest::keyClick(w.A[0], Qt::Key_F4);
                                },
                                0}),
    [](const auto& info) { return std::string(info.param.name); });
