#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "support/ui/modals.h"
#include "toolkit/focus_frame.h"
#include "toolkit/fonts.h"
#include "toolkit/system_colors.h"

namespace {

// The pictures depend on nothing of the machine's user: the screen is the golden
// one, the locale C, and home holds no fonts or settings; only the scale factor
// comes from outside.
void FixEnvironment(const QTemporaryDir& home)
{
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SORINDA_GOLDEN_SOURCE_DIR "/screen.json");
    for (const char* name : {"QT_STYLE_OVERRIDE", "QT_FONT_DPI", "QT_SCREEN_SCALE_FACTORS",
                             "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY",
                             "QT_USE_PHYSICAL_DPI", "LANGUAGE"})
        qunsetenv(name);
    qputenv("LC_ALL", "C.UTF-8");
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, home.path().toUtf8());
}

}  // namespace

int main(int argc, char** argv)
{
    const QTemporaryDir home;
    if (!home.isValid()) return 1;
    FixEnvironment(home);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // As the program starts: its font faces, system colours and focus frame.
    sorinda::RegisterFontSubstitutes();
    sorinda::LoadSystemColorsFromPalette();
    const sorinda::TFocusFrame focusFrame;
    // A caret that never blinks is in every picture, however slow the machine.
    QApplication::setCursorFlashTime(0);
    sorinda::test::ModalWatchdog watchdog;
    return RUN_ALL_TESTS();
}
