// The options command through the program's dialogs: the administrator question,
// the password dialog and the options dialog, as a user answers them.
#include "settings/options_questions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <optional>
#include <string>

#include "core/base/errors.h"
#include "core/settings/credential.h"
#include "core/settings/options_command.h"
#include "core/settings/settings.h"
#include "dialog_testing.h"
#include "settings/color_box.h"
#include "settings/options_dialog.h"
#include "settings/password_dialog.h"
#include "settings/spin_edit.h"
#include "support/options_command_fixture.h"
#include "support/settings_builders.h"
#include "support/ui/modals.h"
#include "toolkit/dialogs.h"

namespace sorinda {
namespace {

using namespace test;

// selectAll makes the typed text replace the number shown. Without it, typing 3 into a field that
// shows 1 would give 13 or 31.
void TypeInto(TCSpinEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Runs the options command with the real dialogs. opt_ and pass_ live as long as the test, so a
// test that calls Run several times also sees whether anything typed stays behind in them. Modals
// answers must be queued before Run, which does not return until the dialogs are closed.
class OptionsQuestionsTest : public OptionsCommandFixture {
protected:
    void Run()
    {
        DialogQuestions questions(opt_, pass_);
        // The callback notes the background colour as it is at the moment of the redraw, which
        // shows whether the new settings were already in force by then.
        RunCommand(questions, [this] { redrawnBack_ = settings_.ColorGBack; });
    }

    // The settings with the lock on and `password` as the stored credential,
    // saved to the file.
    void SaveLocked(const std::string& password)
    {
        settings_.isKanriPass = true;
        SetKanriPass(settings_.KanriPass, password);
        SaveSettings(settings_, path_);
    }

    // Answers the password dialog: checks it opened empty, types `text`, ends with `finish`.
    Modals::Answer AnswerPassword(const QString& text, const std::function<void()>& finish)
    {
        // The text and finish arguments are captured by value, because the answer runs later,
        // inside Run, when the arguments of AnswerPassword are gone. The focus check stands for a
        // user who types without clicking first.
        return [this, text, finish](QWidget* w) {
            EXPECT_EQ(w, &pass_);
            EXPECT_TRUE(pass_.Password->text().isEmpty());
            EXPECT_EQ(QApplication::focusWidget(), pass_.Password);
            TypeAsInputMethod(pass_.Password, text);
            finish();
        };
    }

    Modals::Answer AnswerPasswordWithOk(const QString& text)
    {
        return AnswerPassword(text, [this] { Click(pass_.OKBtn); });
    }

    // Answers the options dialog: checks it opened with the panel as expected,
    // runs `edit` and confirms or cancels.
    Modals::Answer AnswerOptions(bool panelShown, const std::function<void()>& edit,
                                 bool confirm = true)
    {
        // panelShown is false for a user who has said he is not the administrator; the Kanri panel
        // must then be out of sight. edit runs before the click, since the click ends the dialog
        // and what the controls hold then is what counts.
        return [this, panelShown, edit, confirm](QWidget* w) {
            EXPECT_EQ(w, &opt_);
            EXPECT_EQ(opt_.Kanri->isVisible(), panelShown);
            EXPECT_TRUE(opt_.KanriPass->text().isEmpty());
            EXPECT_FALSE(opt_.CheckBox2->isChecked());
            edit();
            Click(confirm ? opt_.Button1 : opt_.Button2);
        };
    }

    TOptFrm opt_;
    TPasswordDlg pass_;
    // Starts at -1, which is none of the colours the tests expect, so a redraw that never came
    // cannot pass for one.
    TColor redrawnBack_ = -1;
};

TEST_F(OptionsQuestionsTest, LockOffSavesEverythingTypedIncludingANewPassword)
{
    {
        Modals modals;
        modals.Then(AnswerOptions(true, [this] {
            EXPECT_EQ(opt_.ColorBox1->Selected(), 0x00000000);
            EXPECT_EQ(opt_.ColorBox2->Selected(), 0x00A00000);
            EXPECT_FALSE(opt_.CheckKanri->isChecked());
            // The indices are places in the colour list: 10 is clRed, 0x000000FF, and 17 is
            // clMoneyGreen, 0x00C0DCC0, as the checks after Run show.
            Choose(opt_.ColorBox1, 10);
            Choose(opt_.ColorBox5, 17);
            TypeInto(opt_.CSpinEdit4, "3");
            Tick(opt_.CheckBox1);
            Tick(opt_.CheckAssist);
            Tick(opt_.CheckKanri);
            QTest::keyClicks(opt_.KanriPass, "Secret9");
        }));
        Run();
        EXPECT_TRUE(modals.WaitAnswered());
    }
    EXPECT_EQ(redraws_, 1);
    EXPECT_EQ(redrawnBack_, 0x000000FF);
    EXPECT_EQ(settings_.ColorGBack, 0x000000FF);
    EXPECT_EQ(settings_.ColorGMem, 0x00C0DCC0);
    EXPECT_EQ(settings_.SizePlotLine, 3);
    EXPECT_TRUE(settings_.WinMax);
    EXPECT_TRUE(settings_.InputAssist);
    EXPECT_TRUE(settings_.isKanriPass);
    EXPECT_TRUE(VerifyKanriPass(settings_.KanriPass, "Secret9"));
    EXPECT_TRUE(opt_.KanriPass->text().isEmpty());

    const std::string bytes = FileBytes().value_or("");
    EXPECT_NE(bytes.find("GBack=clRed\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("GMem=clMoneyGreen\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("PlotLine=3\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("isKanriPass=1\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("KanriPass=" + settings_.KanriPass + "\r\n"), std::string::npos);
    // rfind with position 0 can match at the start alone, so a result of 0 means that the
    // credential begins with this prefix.
    EXPECT_EQ(settings_.KanriPass.rfind("$argon2id$v=19$", 0), 0u);
    EXPECT_EQ(bytes.find("Secret9"), std::string::npos);
    const TSettings loaded = Reloaded();
    EXPECT_EQ(loaded.KanriPass, settings_.KanriPass);
    EXPECT_TRUE(loaded.WinMax);
    EXPECT_EQ(loaded.SizePlotLine, 3);
}

TEST_F(OptionsQuestionsTest, LockOffAndEmptyPasswordBoxKeepsThePlainCredentialSealed)
{
    // A credential in plain text. An empty password box means keep it, and the command replaces
    // the text by its sealed form, which still verifies against "older".
    settings_.KanriPass = "older";
    {
        Modals modals;
        modals.Then(AnswerOptions(true, [] {}));
        Run();
        EXPECT_TRUE(modals.WaitAnswered());
    }
    EXPECT_EQ(settings_.KanriPass.rfind("$argon2id$v=19$", 0), 0u);
    EXPECT_TRUE(VerifyKanriPass(settings_.KanriPass, "older"));
    EXPECT_EQ(Reloaded().KanriPass, settings_.KanriPass);
    EXPECT_EQ(FileBytes().value_or("").find("older"), std::string::npos);
}

TEST_F(OptionsQuestionsTest, NotTheAdministratorAppliesButSavesNothing)
{
    struct Case {
        const char* how;
        Modals::Answer no;
    };
    const Case cases[] = {
        {"No button", AnswerNo()},
        {"Esc",
         [](QWidget* w) {
             AsQuestion(w);
             QTest::keyClick(w, Qt::Key_Escape);
         }},
    };
    SaveLocked("pw");
    const std::string credential = settings_.KanriPass;
    const std::optional<std::string> before = FileBytes();
    ASSERT_TRUE(before);
    // Changes made here stay in settings_ from one case to the next, so the expected colour moves
    // on too. The dialog answer captures it by reference and sets it to what was chosen.
    TColor expected = settings_.ColorGBack;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const int redrawsBefore = redraws_;
        {
            Modals modals;
            modals.Then(c.no).Then(AnswerOptions(false, [this, &expected] {
                EXPECT_TRUE(opt_.CheckKanri->isChecked());
                Choose(opt_.ColorBox1, opt_.ColorBox1->currentIndex() + 1);
                expected = opt_.ColorBox1->Selected();
                Tick(opt_.CheckBox1);
            }));
            Run();
            EXPECT_TRUE(modals.WaitAnswered());
        }
        EXPECT_EQ(redraws_, redrawsBefore + 1);
        EXPECT_EQ(redrawnBack_, expected);
        EXPECT_EQ(settings_.ColorGBack, expected);
        EXPECT_TRUE(settings_.isKanriPass);
        EXPECT_EQ(settings_.KanriPass, credential);
        // The new colour applies to the running program alone: the file keeps its bytes and the
        // credential is untouched.
        EXPECT_EQ(FileBytes(), before);
        EXPECT_TRUE(opt_.Kanri->isHidden());
    }
}

TEST_F(OptionsQuestionsTest, WrongOrCancelledPasswordEndsSilently)
{
    struct Case {
        const char* how;
        QString typed;
        std::function<void()> finish;
    };
    // Case and a trailing space count: with pw stored, Pw and pw with a space after it are wrong.
    // The last two cases type the right password, so it is the way of leaving that ends the
    // command.
    const std::vector<Case> cases = {
        {"wrong password", "Pw", [this] { Click(pass_.OKBtn); }},
        {"wrong password and Enter", "pw ", [] { PressOnFocus(Qt::Key_Return); }},
        {"Cancel", "pw", [this] { Click(pass_.CancelBtn); }},
        {"Esc", "pw", [] { PressOnFocus(Qt::Key_Escape); }},
    };
    SaveLocked("pw");
    const TSettings before = settings_;
    const std::optional<std::string> file = FileBytes();
    // Text left in the box beforehand lets even the first case show that the dialog opens empty;
    // AnswerPassword checks it.
    pass_.Password->setText("left over");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        {
            Modals modals;
            // No answer is queued for the options dialog. If it opened, it would be an unexpected
            // modal window and fail the test.
            modals.Then(AnswerYes()).Then(AnswerPassword(c.typed, c.finish));
            Run();
            EXPECT_TRUE(modals.WaitAnswered());
        }
        EXPECT_EQ(redraws_, 0);
        EXPECT_EQ(settings_.ColorGBack, before.ColorGBack);
        EXPECT_EQ(settings_.KanriPass, before.KanriPass);
        EXPECT_EQ(FileBytes(), file);
        // Nothing typed stays behind in the hidden dialog.
        EXPECT_TRUE(pass_.Password->text().isEmpty());
    }
}

TEST_F(OptionsQuestionsTest, ClosingTheQuestionByItsTitleBarAsksForThePassword)
{
    SaveLocked("pw");
    {
        Modals modals;
        modals
            .Then([](QWidget* w) {
                // Closing the box is not taken as No, unlike Esc: the command goes on to the
                // password.
                if (QMessageBox* box = AsQuestion(w)) box->close();
            })
            .Then(AnswerPasswordWithOk("pw"))
            .Then(AnswerOptions(true, [this] { Choose(opt_.ColorBox1, 13); }));
        Run();
        EXPECT_TRUE(modals.WaitAnswered());
    }
    EXPECT_EQ(Reloaded().ColorGBack, 0x00FF0000);
}

TEST_F(OptionsQuestionsTest, RightPasswordOpensTheFullDialogAndSaves)
{
    struct Case {
        const char* stored;  // as an older file holds it
        QString typed;
    };
    // The third stored value is raw bytes outside ASCII, while the user types the characters as
    // Unicode text, so the check has to bridge two encodings.
    const Case cases[] = {{"", ""}, {"Secret 9", "Secret 9"}, {"\x8a\xc7\x97\x9d", "管理"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        settings_.isKanriPass = true;
        // Assigned directly, not through SetKanriPass, so the credential is unsealed until the
        // command saves it; the checks below then find the sealed form.
        settings_.KanriPass = c.stored;
        {
            Modals modals;
            modals.Then(AnswerYes())
                .Then(AnswerPasswordWithOk(c.typed))
                .Then(AnswerOptions(true, [this] {
                    EXPECT_TRUE(opt_.CheckKanri->isChecked());
                    Choose(opt_.ColorBox3, 13);
                }));
            Run();
            EXPECT_TRUE(modals.WaitAnswered());
        }
        EXPECT_EQ(settings_.ColorGLine2, 0x00FF0000);
        const TSettings loaded = Reloaded();
        EXPECT_EQ(loaded.ColorGLine2, 0x00FF0000);
        EXPECT_TRUE(loaded.isKanriPass);
        EXPECT_EQ(loaded.KanriPass.rfind("$argon2id$v=19$", 0), 0u);
        EXPECT_TRUE(VerifyKanriPass(loaded.KanriPass, c.typed.toStdString()));
    }
}

TEST_F(OptionsQuestionsTest, NewPasswordIsAskedForAtTheNextOpening)
{
    SaveLocked("old");
    {
        Modals modals;
        modals.Then(AnswerYes()).Then(AnswerPasswordWithOk("old")).Then(AnswerOptions(true, [this] {
            QTest::keyClicks(opt_.KanriPass, "new");
        }));
        Run();
        EXPECT_TRUE(modals.WaitAnswered());
    }
    {
        Modals modals;
        // The old password no longer fits, so the command stops there, and no answer for the
        // options dialog is queued.
        modals.Then(AnswerYes()).Then(AnswerPasswordWithOk("old"));
        Run();
        EXPECT_TRUE(modals.WaitAnswered());
    }
    {
        Modals modals;
        modals.Then(AnswerYes()).Then(AnswerPasswordWithOk("new")).Then(AnswerOptions(true, [this] {
            Tick(opt_.CheckKanri);
        }));
        Run();
        EXPECT_TRUE(modals.WaitAnswered());
    }
    // The first and third openings were confirmed; the second stopped at the password and redrew
    // nothing.
    EXPECT_EQ(redraws_, 2);
    EXPECT_FALSE(Reloaded().isKanriPass);
    EXPECT_TRUE(VerifyKanriPass(Reloaded().KanriPass, "new"));
    {
        Modals modals;
        // With the lock off, neither the question nor the password dialog comes first.
        modals.Then(AnswerOptions(true, [] {}));
        Run();
        EXPECT_TRUE(modals.WaitAnswered());
    }
}

TEST_F(OptionsQuestionsTest, ResetBoxRestoresTheDefaultsButKeepsTheLock)
{
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "OK" : "Cancel");
        settings_ = EveryFieldDiffers(DefaultSettings());
        settings_.ColorGLine2 = clBtnFaceValue;
        settings_.SizePlotLine = 9;
        // Saving comes after the other changes, so the file holds them too, and the copy in before
        // is taken after it, because SaveLocked sets the lock and the credential.
        SaveLocked("pw");
        const TSettings before = settings_;
        const std::optional<std::string> file = FileBytes();
        {
            Modals modals;
            modals.Then(AnswerYes())
                .Then(AnswerPasswordWithOk("pw"))
                .Then(AnswerOptions(
                    true,
                    [this] {
                        Tick(opt_.CheckBox2);
                        // With the reset ticked, the rest of the input counts for nothing: the
                        // lock stays on although its box is clicked, the new password is not
                        // taken, and the chosen colour gives way to the default.
                        Tick(opt_.CheckKanri);
                        QTest::keyClicks(opt_.KanriPass, "other");
                        Choose(opt_.ColorBox1, 3);
                    },
                    confirm));
            Run();
            EXPECT_TRUE(modals.WaitAnswered());
        }
        EXPECT_FALSE(opt_.CheckBox2->isChecked());
        EXPECT_TRUE(settings_.isKanriPass);
        EXPECT_EQ(settings_.KanriPass, before.KanriPass);
        if (confirm) {
            EXPECT_EQ(redraws_, 1);
            const TSettings loaded = Reloaded();
            TSettings expected = DefaultSettings();
            expected.isKanriPass = true;
            expected.KanriPass = before.KanriPass;
            EXPECT_EQ(Describe(settings_), Describe(expected));
            EXPECT_EQ(Describe(loaded), Describe(expected));
        } else {
            EXPECT_EQ(redraws_, 0);
            EXPECT_EQ(settings_.ColorGBack, before.ColorGBack);
            EXPECT_EQ(settings_.SizePlotLine, 9);
            EXPECT_TRUE(settings_.WinMax);
            EXPECT_EQ(FileBytes(), file);
        }
        redraws_ = 0;
    }
}

TEST_F(OptionsQuestionsTest, WidthOutOfRangeShowsClampedAndIsKeptOnCancel)
{
    // Cancel has to come first: the file must not exist after that round, and the confirmed round
    // is the one that creates it.
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "OK" : "Cancel");
        // Of the two widths, 9 lies above the field's range and -2 below it; they show as 5 and 1.
        // Confirming stores what is shown, cancelling keeps 9 and -2.
        settings_.SizeGLine1 = 9;
        settings_.SizeGXYLine = -2;
        {
            Modals modals;
            modals.Then(AnswerOptions(
                true,
                [this] {
                    EXPECT_EQ(opt_.CSpinEdit1->text(), "5");
                    EXPECT_EQ(opt_.CSpinEdit3->text(), "1");
                },
                confirm));
            Run();
            EXPECT_TRUE(modals.WaitAnswered());
        }
        EXPECT_EQ(settings_.SizeGLine1, confirm ? 5 : 9);
        EXPECT_EQ(settings_.SizeGXYLine, confirm ? 1 : -2);
        EXPECT_EQ(FileBytes().has_value(), confirm);
        if (confirm) {
            EXPECT_EQ(Reloaded().SizeGLine1, 5);
            EXPECT_EQ(Reloaded().SizeGXYLine, 1);
        }
    }
}

TEST_F(OptionsQuestionsTest, SystemColourPassesThroughUnchanged)
{
    settings_.ColorGBack = clBtnFaceValue;
    settings_.ColorGMem = static_cast<TColor>(0xFF000000);
    {
        Modals modals;
        modals.Then(AnswerOptions(true, [this] {
            // Neither colour is shown by an entry of its own: both select entry 0, and confirming
            // must give back the original value, not that of another entry.
            EXPECT_EQ(opt_.ColorBox1->currentIndex(), 0);
            EXPECT_EQ(opt_.ColorBox5->currentIndex(), 0);
        }));
        Run();
        EXPECT_TRUE(modals.WaitAnswered());
    }
    EXPECT_EQ(settings_.ColorGBack, clBtnFaceValue);
    EXPECT_EQ(settings_.ColorGMem, static_cast<TColor>(0xFF000000));
    const std::string bytes = FileBytes().value_or("");
    // A colour with a known name is written by name, the other as hexadecimal digits.
    EXPECT_NE(bytes.find("GBack=clBtnFace\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("GMem=0xFF000000\r\n"), std::string::npos) << bytes;
    EXPECT_EQ(Reloaded().ColorGBack, clBtnFaceValue);
}

TEST_F(OptionsQuestionsTest, SaveErrorReachesTheCallerAfterTheNewColoursTookEffect)
{
    // The folder does not exist, so the save cannot create the file.
    path_ = (folder_ / "missing" / "sorinda.INI").string();
    Modals modals;
    modals.Then(AnswerOptions(true, [this] {
        Choose(opt_.ColorBox1, 16);
        // Two clicks leave the box unticked again, so the chosen colour is kept and no reset takes
        // place.
        Tick(opt_.CheckBox2);
        Tick(opt_.CheckBox2);
    }));
    try {
        Run();
        ADD_FAILURE() << "the save did not fail";
    } catch (const EIniFileException& error) {
        EXPECT_EQ(std::string(error.what()), path_ + " に書き込めません");
    }
    EXPECT_TRUE(modals.WaitAnswered());
    // The redraw came before the failed save, with the new colour in force. The credential is
    // sealed in memory as well, although no file was written.
    EXPECT_EQ(redraws_, 1);
    EXPECT_EQ(redrawnBack_, 0x00FFFFFF);
    EXPECT_EQ(settings_.ColorGBack, 0x00FFFFFF);
    EXPECT_FALSE(opt_.CheckBox2->isChecked());
    EXPECT_EQ(settings_.KanriPass.rfind("$argon2id$v=19$", 0), 0u);
}

}  // namespace
}  // namespace sorinda
