// Presetting many computers: the administrator sets the options and the password
// once on one computer and copies the settings file to the others, where the same
// password opens the administrator panel.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <string>

#include "core/settings/settings.h"
#include "support/temp_folder.h"
#include "support/ui/main_window_fixture.h"
#include "support/ui/modals.h"
#include "support/ui/user_input.h"

namespace sorinda {
namespace {

using test::AnswerYes;
using test::Modals;
using test::Tick;

constexpr char Password[] = "Gakko-2026";

class FleetPresetTest : public test::MainWindowFixture {
protected:
    Modals::Answer AnswerPassword(const char* password)
    {
        return [this, password](QWidget* window) {
            ASSERT_EQ(window, password_.get());
            QTest::keyClicks(password_->Password, password);
            QTest::mouseClick(password_->OKBtn, Qt::LeftButton);
        };
    }
};

TEST_F(FleetPresetTest, CopiedSettingsFileOpensTheAdministratorPanelWithTheSamePassword)
{
    // First computer: the lock and an option set through the program, as root would.
    StartWith("");
    {
        Modals modals;
        modals.Then([this](QWidget* window) {
            ASSERT_EQ(window, options_.get());
            ASSERT_TRUE(options_->Kanri->isVisible());
            Tick(options_->CheckKanri);
            QTest::keyClicks(options_->KanriPass, Password);
            Tick(options_->CheckAssist);
            QTest::mouseClick(options_->Button1, Qt::LeftButton);
        });
        W().O1->trigger();
        ASSERT_TRUE(modals.WaitAnswered());
    }
    TearDown();  // that computer's program closed

    // Second computer: a folder of its own with the copied file.
    test::TempFolder other;
    ASSERT_TRUE(
        QFile::copy(QString::fromStdString(iniPath_), QString::fromStdString(other.IniPath())));
    StartAt(other.IniPath());
    EXPECT_TRUE(Settings.isKanriPass);
    EXPECT_TRUE(Settings.InputAssist);
    EXPECT_EQ(Settings.KanriPass.rfind("$argon2id$", 0), 0u);

    // Another password opens nothing: the hash, not the lock alone, decides.
    {
        Modals modals;
        modals.Then(AnswerYes()).Then(AnswerPassword("Gakko-2025"));
        W().O1->trigger();
        ASSERT_TRUE(modals.WaitAnswered());
        EXPECT_EQ(modals.Seen().size(), 2u);
    }
    // The administrator's password opens the whole dialog, panel included.
    {
        Modals modals;
        modals.Then(AnswerYes()).Then(AnswerPassword(Password)).Then([this](QWidget* window) {
            ASSERT_EQ(window, options_.get());
            EXPECT_TRUE(options_->Kanri->isVisible());
            EXPECT_TRUE(options_->CheckKanri->isChecked());
            EXPECT_TRUE(options_->CheckAssist->isChecked());
            QTest::mouseClick(options_->Button2, Qt::LeftButton);
        });
        W().O1->trigger();
        ASSERT_TRUE(modals.WaitAnswered());
        EXPECT_EQ(modals.Seen().size(), 3u);
    }
}

}  // namespace
}  // namespace sorinda
