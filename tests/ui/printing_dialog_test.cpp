/*
 * Runs TPrintingDlg::Wait, which handles events until the given condition holds, the deadline
 * passes or the user stops it, and checks the WaitEnd it returns. Since Wait blocks the test,
 * whatever is to happen meanwhile is queued beforehand, with During or as a Modals answer, and
 * noted in variables that are checked afterwards. The fixture's second window shows whether input
 * gets past the wait.
 */
#include "output/printing_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/ui/modals.h"
#include "toolkit/error_display.h"

namespace sorinda {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using test::Modals;
using WaitEnd = TPrintingDlg::WaitEnd;

// A deadline no wait of these tests reaches.
Clock::time_point Far() { return Clock::now() + std::chrono::seconds(60); }

class PrintingDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The display watches presses from the start, as the main window's guard has it do.
        ErrorDisplay::Instance();
        other.setText("other");
        other.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
        QObject::connect(&other, &QPushButton::clicked, [this] { ++clicks; });
    }

    // Runs `action` once the wait has run for `after`.
    static void During(milliseconds after, std::function<void()> action)
    {
        // The delay counts from this call, so call it just before Wait. The actions here hold
        // references to the test's locals and must have run before the test returns.
        QTimer::singleShot(after, std::move(action));
    }

    TPrintingDlg box;
    QPushButton other;  // another window of the program
    int clicks = 0;
};

TEST_F(PrintingDialogTest, ShowsItsTextAndButton)
{
    EXPECT_EQ(box.windowTitle(), QString::fromUtf8("印刷"));
    EXPECT_EQ(box.Label1->text(), QString::fromUtf8("印刷しています…"));
    EXPECT_EQ(box.CancelBtn->text(), QString::fromUtf8("中止"));
    EXPECT_TRUE(box.isHidden()) << "created hidden";
}

TEST_F(PrintingDialogTest, AWaitThatEndsSoonShowsNoBox)
{
    Modals noneExpected;
    bool done = false;
    During(milliseconds(50), [&] { done = true; });

    EXPECT_EQ(box.Wait([&] { return done; }, Far()), WaitEnd::Finished);

    // isHidden also holds after a box that opened and closed again, so it takes the list of opened
    // windows to show that none came.
    EXPECT_EQ(noneExpected.Opened(), std::vector<std::string>());
    EXPECT_TRUE(box.isHidden());
}

TEST_F(PrintingDialogTest, TheDeadlineEndsTheWait)
{
    Modals noneExpected;

    EXPECT_EQ(box.Wait([] { return false; }, Clock::now() + milliseconds(200)), WaitEnd::TimedOut);

    EXPECT_TRUE(box.isHidden());
}

struct StopCase {
    const char* name;
    Modals::Answer answer;
};

// GoogleTest finds this by its name and argument types and prints the parameter with it, instead
// of as raw bytes.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class PrintingDialogStopTest : public PrintingDialogTest,
                               public ::testing::WithParamInterface<StopCase> {};

// The box comes only once the wait has lasted a while, then stops it on the user's word.
TEST_P(PrintingDialogStopTest, TheBoxShowsLateAndStopsTheWait)
{
    Modals answerer;
    answerer.Then(GetParam().answer);
    // Empty until the timer fires, so a check that never ran is told apart from a hidden box. The
    // sample is taken at three fifths of ShowAfter, before the box is due.
    std::optional<bool> shownEarly;
    During(TPrintingDlg::ShowAfter * 3 / 5, [&] { shownEarly = box.isVisible(); });

    EXPECT_EQ(box.Wait([] { return false; }, Far()), WaitEnd::Cancelled);

    EXPECT_TRUE(answerer.WaitAnswered());
    ASSERT_TRUE(shownEarly.has_value());
    EXPECT_FALSE(*shownEarly) << "the box showed at once";
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].name, "PrintingDlg");
    EXPECT_TRUE(box.isHidden());
}

// The last argument makes the case name part of the test name, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Stops, PrintingDialogStopTest,
    ::testing::Values(StopCase{"CancelButton",
                               [](QWidget* window) {
                                   QTest::mouseClick(window->findChild<QPushButton*>("CancelBtn"),
                                                     Qt::LeftButton);
                               }},
                      StopCase{"Escape", test::PressKey(Qt::Key_Escape)}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// Before the box shows, the other windows take no input either.
TEST_F(PrintingDialogTest, OtherWindowsTakeNoInputWhileItWaits)
{
    bool done = false;
    During(milliseconds(100), [&] {
        QTest::mouseClick(&other, Qt::LeftButton);
        // Space clicks a button that has the focus, so the keyboard is tried as well as the mouse.
        other.setFocus();
        QTest::keyClick(&other, Qt::Key_Space);
    });
    During(milliseconds(200), [&] { done = true; });

    EXPECT_EQ(box.Wait([&] { return done; }, Far()), WaitEnd::Finished);

    EXPECT_EQ(clicks, 0);
    // The same click now counts, so the zero above comes from the wait and not from a button that
    // cannot be clicked.
    QTest::mouseClick(&other, Qt::LeftButton);
    EXPECT_EQ(clicks, 1) << "the window takes input again once the wait is over";
}

TEST_F(PrintingDialogTest, LetsGoOfWhatTheMouseHolds)
{
    // No release follows, so the button stays down until Wait lets go of it. An ordinary release
    // over the button would count as a click.
    QTest::mousePress(&other, Qt::LeftButton);
    ASSERT_TRUE(other.isDown());
    bool done = false;
    std::optional<bool> heldDuring;
    During(milliseconds(50), [&] {
        heldDuring = other.isDown();
        done = true;
    });

    EXPECT_EQ(box.Wait([&] { return done; }, Far()), WaitEnd::Finished);

    ASSERT_TRUE(heldDuring.has_value());
    EXPECT_FALSE(*heldDuring);
    EXPECT_EQ(clicks, 0) << "letting go is no click";
}

}  // namespace
}  // namespace sorinda
