// Presetting many computers: the administrator sets the options and the password
// once on one computer and copies the settings file to the others, where the same
// password opens the administrator panel.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "core/settings/settings.h"
#include "main_window_fixture.h"
#include "modals.h"

namespace sorinda {
namespace {

using test::Modals;

constexpr char Password[] = "Gakko-2026";

class FleetPresetTest : public test::MainWindowTest {
protected:
    Modals::Answer AnswerAdministrator()
    {
        return test::OnBox([](QMessageBox* box) {
            EXPECT_EQ(box->text(), "あなたは管理者ですか？");
            test::ClickButtonOf(box, "はい(&Y)");
        });
    }

    Modals::Answer AnswerPassword(const char* password)
    {
        return [this, password](QWidget* window) {
            ASSERT_EQ(window, password_.get());
            QTest::keyClicks(password_->Password, password);
            QTest::mouseClick(password_->OKBtn, Qt::LeftButton);
        };
    }
};

void Tick(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
}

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
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    const QString copied = other.filePath("sorinda.INI");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(iniPath_), copied));
    StartAt(copied.toStdString());
    EXPECT_TRUE(Settings.isKanriPass);
    EXPECT_TRUE(Settings.InputAssist);
    EXPECT_EQ(Settings.KanriPass.rfind("$argon2id$", 0), 0u);

    // Another password opens nothing: the hash, not the lock alone, decides.
    {
        Modals modals;
        modals.Then(AnswerAdministrator()).Then(AnswerPassword("Gakko-2025"));
        W().O1->trigger();
        ASSERT_TRUE(modals.WaitAnswered());
        EXPECT_EQ(modals.Seen().size(), 2u);
    }
    // The administrator's password opens the whole dialog, panel included.
    {
        Modals modals;
        modals.Then(AnswerAdministrator())
            .Then(AnswerPassword(Password))
            .Then([this](QWidget* window) {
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
