// The three windows as a user sees them, against the golden pictures of this
// scale: a visual change of any of them fails here and shows in review as a
// changed picture in tests/golden.
#include "comparison.h"
#include "scenes.h"

using namespace sorinda::test;

class GoldenTest : public GoldenScenes {};

TEST_F(GoldenTest, MainWindow)
{
    CheckGolden(MainWindowPicture(), QString("main_window_%1").arg(Percent()));
}

TEST_F(GoldenTest, OptionsDialog)
{
    CheckGolden(OptionsPicture(), QString("options_%1").arg(Percent()));
}

TEST_F(GoldenTest, Keypad) { CheckGolden(KeypadPicture(), QString("keypad_%1").arg(Percent())); }
