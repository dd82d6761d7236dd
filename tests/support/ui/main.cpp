#include <gtest/gtest.h>

#include <QApplication>

#include "core/settings/credential.h"
#include "support/ui/modals.h"
#include "toolkit/fonts.h"

namespace {

// Gives a window that a test's last action posted its turn before the test
// ends, so that the failure, if nobody expected the window, is that test's and
// not the next one's.
class RunPostedEventsAtTestEnd : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { QCoreApplication::processEvents(); }
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    sorinda::RegisterFontSubstitutes();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The watchdog: every modal window that no Modals scope expects, or that
    // stays open longer than ten seconds, fails the running test with its title
    // and object name, and is closed. No test hangs on a modal window.
    sorinda::test::ModalWatchdog watchdog;
    // No window test measures the cost of a password hash: one pass over 8 KiB.
    sorinda::SetHashCost({1, 8192});
    ::testing::UnitTest::GetInstance()->listeners().Append(new RunPostedEventsAtTestEnd);
    return RUN_ALL_TESTS();
}
