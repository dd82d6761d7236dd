// Modals, the scope that answers modal windows, and the watchdog behind it.

#include "support/ui/modals.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/dialogs.h"

namespace sorinda::test {
namespace {

using namespace std::chrono_literals;

// The error box as it will soon open: on the next turn of the event loop.
void PostException(const char* message)
{
    // singleShot with 0 queues the call, so this function returns before the box exists. The
    // lambda keeps the bare pointer, so message must outlive that turn, as a string literal does.
    QTimer::singleShot(0, qApp, [message] { ShowException(std::runtime_error(message)); });
}

TEST(ModalsTest, AnswersInOrderWhatOpensDuringAndAfterTheAction)
{
    Modals modals;
    // Answers are queued before any window opens, because AskYesNo does not return until its box
    // is answered. The first serves that box, the second the posted one, which opens while
    // WaitAnswered turns the event loop.
    modals.Then(ClickButton("いいえ(&N)")).Then(CloseBox());
    EXPECT_EQ(AskYesNo("確認", "Sure?", QuestionIcon::Warning), sorinda::Answer::No);
    EXPECT_EQ(modals.Answered(), 1u);
    PostException("posted");
    EXPECT_EQ(modals.Answered(), 1u) << "the box opens only on the next turn";
    EXPECT_TRUE(modals.WaitAnswered());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_EQ(modals.Seen().size(), 2u);
    const SeenWindow& question = modals.Seen()[0];
    EXPECT_EQ(question.caption, "確認");
    EXPECT_EQ(question.name, "QuestionBox");
    EXPECT_EQ(question.text, "Sure?");
    EXPECT_EQ(question.icon, QMessageBox::Warning);
    EXPECT_EQ(question.format, Qt::PlainText);
    EXPECT_EQ(question.buttons, (QStringList{"はい(&Y)", "いいえ(&N)"}));
    EXPECT_EQ(question.defaultButton, "はい(&Y)");
    EXPECT_EQ(question.escapeButton, "いいえ(&N)");
    const SeenWindow& error = modals.Seen()[1];
    EXPECT_EQ(error.caption, "Sorinda");
    EXPECT_EQ(error.name, "ExceptionBox");
    EXPECT_EQ(error.kind, "QMessageBox");
    // ShowException ends the message with a full stop: "posted" is shown as "posted.".
    EXPECT_EQ(error.text, "posted.");
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_EQ(error.buttons, QStringList{"OK"});
    EXPECT_TRUE(error.escapeButton.isEmpty());
}

// What a test that expects no window checks: every window that shows, modal or
// not, expected or not, is in Opened().
TEST(ModalsTest, OpenedNamesEveryWindowThatShows)
{
    Modals noneExpected;
    EXPECT_EQ(noneExpected.Opened(), std::vector<std::string>());
    QWidget plain;
    plain.setWindowTitle("Plain");
    plain.show();
    // EXPECT_NONFATAL_FAILURE passes when the statement yields exactly one nonfatal failure whose
    // text contains the given string. The plain, non-modal window above is listed but raises no
    // failure.
    EXPECT_NONFATAL_FAILURE(ShowInformation("Unexpected", "nobody answers this"),
                            "unexpected modal window \"Unexpected\"");
    EXPECT_EQ(noneExpected.Opened(),
              (std::vector<std::string>{
                  "\"Plain\" (object name \"\", QWidget)",
                  "\"Unexpected\" (object name \"InformationBox\", QMessageBox) saying "
                  "\"nobody answers this\""}));
}

TEST(ModalsTest, AWindowOpenedByAnAnswerTakesTheNextAnswer)
{
    Modals modals;
    modals
        .Then([](QWidget* outer) {
            // This call blocks inside the first answer until Inner gets the second one. Outer is
            // closed after that, yet Seen lists Outer first, in the order of opening.
            ShowInformation("Inner", "second");
            ModalWatchdog::Close(outer);
        })
        .Then(PressKey(Qt::Key_Return));
    ShowInformation("Outer", "first");
    EXPECT_TRUE(modals.WaitAnswered());
    ASSERT_EQ(modals.Seen().size(), 2u);
    EXPECT_EQ(modals.Seen()[0].caption, "Outer");
    EXPECT_EQ(modals.Seen()[1].caption, "Inner");
}

TEST(ModalsTest, WaitAnsweredGivesUpAfterItsTime)
{
    // Both the wait and the end of the Modals scope lie inside the statement, so the two together
    // may report the window that never opened just once.
    EXPECT_NONFATAL_FAILURE(
        {
            Modals modals;
            modals.Then(CloseBox());
            const auto start = std::chrono::steady_clock::now();
            EXPECT_FALSE(modals.WaitAnswered(100));
            EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
        },
        "1 of 1 expected modal windows never opened");
}

TEST(ModalsTest, AnAnswerThatLeavesItsWindowOpenFailsAndTheWindowIsClosed)
{
    Modals modals;
    modals.Then([](QWidget*) {});
    EXPECT_NONFATAL_FAILURE(ShowInformation("Left open", "text"),
                            "the answer left \"Left open\" (object name \"InformationBox\"");
    // An answer that failed still counts as used, so nothing is left to wait for.
    EXPECT_TRUE(modals.WaitAnswered());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Without the watchdog each of these would hang until ctest's timeout.

TEST(ModalsTest, AnUnexpectedBoxFailsTheTestNamingItAndIsClosed)
{
    // No Modals object exists here; the watchdog has to catch the box by itself.
    EXPECT_NONFATAL_FAILURE(
        ShowInformation("Unexpected", "nobody answers this"),
        "unexpected modal window \"Unexpected\" (object name \"InformationBox\", QMessageBox)");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(ModalsTest, AnUnexpectedBoxOpeningOneTurnLaterFailsToo)
{
    Modals noneExpected;
    PostException("late");
    // The wait belongs inside the macro: the posted box opens, and fails, while qWait turns the
    // event loop.
    EXPECT_NONFATAL_FAILURE(QTest::qWait(50),
                            "unexpected modal window \"Sorinda\" (object name \"ExceptionBox\"");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(ModalsTest, ABoxBeyondTheQueuedAnswersIsUnexpected)
{
    Modals modals;
    modals.Then(CloseBox());
    ShowInformation("Expected", "first");
    EXPECT_NONFATAL_FAILURE(ShowInformation("Second", "one too many"),
                            "unexpected modal window \"Second\"");
    // The surplus box is not recorded among the answered ones.
    EXPECT_EQ(modals.Seen().size(), 1u);
}

TEST(ModalsTest, AnUnexpectedDialogIsRejected)
{
    QDialog dialog;
    dialog.setWindowTitle("Stray");
    dialog.setObjectName("StrayDialog");
    // Starts at a value that is neither QDialog::Rejected (0) nor Accepted (1), so the check below
    // sees what exec really returned.
    int result = -1;
    EXPECT_NONFATAL_FAILURE(result = dialog.exec(),
                            "\"Stray\" (object name \"StrayDialog\", QDialog)");
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST(ModalsTest, AWindowOpenPastTheTimeLimitFailsAndIsClosed)
{
    ScopedTimeLimit limit(200ms);
    Modals modals;
    // The box is to be closed from outside after 200 ms, which ends the wait with true. Without
    // that the wait would run its full 3000 ms and return false, and the 2 s bound below would
    // fail too.
    modals.Then([](QWidget* box) {
        // An answer that never closes its window, and keeps the event loop turning.
        EXPECT_TRUE(QTest::qWaitFor([box] { return !box->isVisible(); }, 3000));
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NONFATAL_FAILURE(ShowInformation("Slow", "text"),
                            "modal window \"Slow\" (object name \"InformationBox\", QMessageBox) "
                            "saying \"text\" still open after 200 ms");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_TRUE(modals.WaitAnswered());
}

}  // namespace
}  // namespace sorinda::test
