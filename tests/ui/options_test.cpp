/*
 * Drives the options dialog, the password dialog, the colour list and the width field with real
 * key presses and mouse clicks, then checks the widgets, the settings in memory and the bytes of
 * the settings file. Because a modal dialog blocks its caller, a test first queues its answers in
 * a Modals object, in the order the windows will open, then starts the command and waits until the
 * answers have run. The command tests share one fixture whose settings and dialogs survive several
 * openings within a test, so state left over from an earlier opening shows up. The later tests
 * check layout, tab order, closing results, colour choice and clamping on the widgets directly.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/base/color.h"
#include "core/base/cp932.h"
#include "core/base/errors.h"
#include "core/settings/credential.h"
#include "core/settings/settings.h"
#include "settings/color_box.h"
#include "settings/options_dialog.h"
#include "settings/options_questions.h"
#include "settings/password_dialog.h"
#include "settings/spin_edit.h"
#include "support/ui/modals.h"
#include "toolkit/dialogs.h"
#include "toolkit/widgets.h"

namespace sorinda {
namespace {

// The value lies above the positive range of a signed 32-bit colour, so it needs the cast. The
// colour list has no entry for it, and the settings file writes it by name, as clBtnFace.
constexpr TColor clBtnFaceValue = static_cast<TColor>(0x8000000F);

using test::Modals;

// Shows a window and gives it the keyboard; the offscreen platform gives no
// window the focus back when a modal one closes.
void Activate(QWidget& window)
{
    window.show();
    window.activateWindow();
    // A failed ASSERT returns from this helper alone; the calling test is marked as failed but
    // carries on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

void ClickAt(QWidget* widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}
void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
// A check box is clicked on its box, which is inside it whatever its text.
void Tick(QCheckBox* box) { ClickAt(box, QPoint(6, box->height() / 2)); }

// Types each character as one key press, as an input method delivers text
// that has no key of its own.
void Type(QWidget* widget, const QString& text)
{
    // Split by code point rather than by QChar: a character such as 😀 takes two UTF-16 units, and
    // sent as two presses it would reach the box as two broken halves.
    for (char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// The key goes to whatever holds the focus, not to a given widget, so this also tests where the
// focus is. It needs an active window; without one there is no focus widget and the assertion
// stops the helper before a null pointer is used.
void PressOnFocus(Qt::Key key)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key);
}

// Steps the closed list to an entry with the keyboard.
void Choose(TColorBox* box, int index)
{
    // Home makes entry 0 the starting point whatever was selected, so index 10 always takes ten
    // Down presses. Passing over entry 0, the custom entry, opens no colour chooser.
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->currentIndex(), index);
}

void TypeInto(TCSpinEdit* field, const QString& text)
{
    field->setFocus();
    // Selecting the old text lets the typed digits replace it; otherwise typing 3 into a field
    // showing 1 would join the two digits.
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Checks that the window is the administrator question and returns it, or null for another kind of
// window, so callers test the result before clicking. It uses EXPECT because the ASSERT macros
// need a function that returns void.
QMessageBox* AsQuestion(QWidget* window)
{
    auto* box = qobject_cast<QMessageBox*>(window);
    EXPECT_NE(box, nullptr);
    if (box) {
        EXPECT_EQ(box->windowTitle(), "確認");
        EXPECT_EQ(box->text(), "あなたは管理者ですか？");
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        // The default button is what Enter presses and the escape button what Esc presses, so
        // these two lines fix the keyboard answers to Yes and No.
        EXPECT_EQ(box->defaultButton()->text(), "はい(&Y)");
        EXPECT_EQ(box->escapeButton()->text(), "いいえ(&N)");
    }
    return box;
}

// Returns a function to be run later, once the question is open; the button is found by its full
// label, mnemonic included.
Modals::Answer AnswerYes()
{
    return [](QWidget* w) {
        if (QMessageBox* box = AsQuestion(w)) test::ClickButtonOf(box, "はい(&Y)");
    };
}

Modals::Answer AnswerNo()
{
    return [](QWidget* w) {
        if (QMessageBox* box = AsQuestion(w)) test::ClickButtonOf(box, "いいえ(&N)");
    };
}

// Holds one set of settings, one options dialog and one password dialog for a whole test, so that
// a second Run reopens the same dialog objects. A fresh temporary folder per test keeps the files
// apart.
class OptionsCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without a
        // folder to write to.
        ASSERT_TRUE(dir_.isValid());
        // Only the path is made here. The file does not exist until something saves it, which lets
        // a test tell "never saved" from "saved".
        ini_ = dir_.filePath("sorinda.INI").toStdString();
        settings_ = DefaultSettings();
    }

    // Runs the command once on the shared dialogs. The redraw callback copies the background
    // colour out of the settings at the moment it is called, which proves that the new colour was
    // already in place when the redraw was asked for.
    void Run()
    {
        DialogQuestions questions(opt_, pass_);
        RunOptionsCommand(settings_, questions, ini_, [this] {
            ++redraws_;
            redrawnBack_ = settings_.ColorGBack;
        });
    }

    // The settings with the lock on and `password` as the stored credential,
    // saved to the file.
    void SaveLocked(const std::string& password)
    {
        settings_.isKanriPass = true;
        SetKanriPass(settings_.KanriPass, password);
        SaveSettings(settings_, ini_);
    }

    // Gives nullopt when the file cannot be opened, which keeps a missing file distinct from an
    // empty one. Tests compare the whole content to show that nothing was rewritten.
    std::optional<std::string> FileBytes() const
    {
        QFile file(QString::fromStdString(ini_));
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return file.readAll().toStdString();
    }

    TSettings Reloaded() const
    {
        // Loading into a fresh object keeps values held in settings_ from hiding something the
        // file lacks.
        TSettings loaded;
        LoadSettings(loaded, ini_);
        return loaded;
    }

    // Answers the password dialog: checks it opened empty, types `text`, ends with `finish`.
    Modals::Answer AnswerPassword(const QString& text, const std::function<void()>& finish)
    {
        // Text and finishing step are captured by value, because the answer runs later, inside
        // Run, when the arguments of this call are gone.
        return [this, text, finish](QWidget* w) {
            EXPECT_EQ(w, &pass_);
            EXPECT_TRUE(pass_.Password->text().isEmpty());
            EXPECT_EQ(QApplication::focusWidget(), pass_.Password);
            // Type is used instead of QTest::keyClicks because some passwords, such as 管理, have no
            // key of their own.
            Type(pass_.Password, text);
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
        // The password box and the reset box must be clear at each opening, although the dialog
        // object is reused and an earlier answer may have typed or ticked there. The edits run
        // before the click, so what they leave in the widgets is what gets confirmed or dropped.
        return [this, panelShown, edit, confirm](QWidget* w) {
            EXPECT_EQ(w, &opt_);
            EXPECT_EQ(opt_.Kanri->isVisible(), panelShown);
            EXPECT_TRUE(opt_.KanriPass->text().isEmpty());
            EXPECT_FALSE(opt_.CheckBox2->isChecked());
            edit();
            Click(confirm ? opt_.Button1 : opt_.Button2);
        };
    }

    // Declared first and therefore destroyed last: the folder is removed after the dialogs are
    // gone.
    QTemporaryDir dir_;
    std::string ini_;
    TSettings settings_;
    TOptFrm opt_;
    TPasswordDlg pass_;
    int redraws_ = 0;
    // Starts at -1, a value no test expects here, so a redraw that never came cannot pass for a
    // right colour.
    TColor redrawnBack_ = -1;
};

// With the lock off, the options dialog opens at once with the password panel shown. One
// confirmation must then carry colours, width, check boxes, lock and new password into the
// settings, the redraw and the file.
TEST_F(OptionsCommandTest, LockOffSavesEverythingTypedIncludingANewPassword)
{
    {
        Modals modals;
        modals.Then(AnswerOptions(true, [this] {
            EXPECT_EQ(opt_.ColorBox1->Selected(), 0x00000000);
            EXPECT_EQ(opt_.ColorBox2->Selected(), 0x00A00000);
            EXPECT_FALSE(opt_.CheckKanri->isChecked());
            // Entry 10 is red, 0x000000FF, and entry 17 is Money Green, 0x00C0DCC0. Red sits in
            // the lowest byte of a TColor, which is why pure red ends in FF.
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
    // The dialog lives on after it closes, so the typed password must not stay in its box.
    EXPECT_TRUE(opt_.KanriPass->text().isEmpty());

    // A missing file becomes an empty string here, so the searches below fail as plain mismatches
    // instead of throwing.
    const std::string bytes = FileBytes().value_or("");
    EXPECT_NE(bytes.find("GBack=clRed\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("GMem=clMoneyGreen\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("PlotLine=3\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("isKanriPass=1\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("KanriPass=" + settings_.KanriPass + "\r\n"), std::string::npos);
    // rfind with position 0 can match only at the very start, so this is a "starts with" test. The
    // prefix is the head of an Argon2id hash in its usual text form, and the next line makes sure
    // the plain password is nowhere in the file.
    EXPECT_EQ(settings_.KanriPass.rfind("$argon2id$v=19$", 0), 0u);
    EXPECT_EQ(bytes.find("Secret9"), std::string::npos);
    const TSettings loaded = Reloaded();
    EXPECT_EQ(loaded.KanriPass, settings_.KanriPass);
    EXPECT_TRUE(loaded.WinMax);
    EXPECT_EQ(loaded.SizePlotLine, 3);
}

TEST_F(OptionsCommandTest, LockOffAndEmptyPasswordBoxKeepsThePlainCredentialSealed)
{
    // A credential in plain form, with the lock off. Confirming without typing a new password must
    // not lose it: it is turned into a hash that still verifies against "older".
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

// Answering No leads to the options dialog without its password panel. What is chosen there takes
// effect in memory and is redrawn, while the file must stay the same byte for byte and the
// credential untouched.
TEST_F(OptionsCommandTest, NotTheAdministratorAppliesButSavesNothing)
{
    struct Case {
        const char* how;
        Modals::Answer no;
    };
    const Case cases[] = {
        {"No button", AnswerNo()},
        {"Esc",
         [](QWidget* w) {
             // Called for its checks alone; Esc is sent to the window itself.
             AsQuestion(w);
             QTest::keyClick(w, Qt::Key_Escape);
         }},
    };
    SaveLocked("pw");
    const std::string credential = settings_.KanriPass;
    const std::optional<std::string> before = FileBytes();
    // Without this, a file that was never written would compare equal to itself below, nullopt to
    // nullopt, and the test would prove nothing.
    ASSERT_TRUE(before);
    TColor expected = settings_.ColorGBack;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The counter runs on through both cases, so each pass measures its own increase.
        const int redrawsBefore = redraws_;
        {
            Modals modals;
            modals.Then(c.no).Then(AnswerOptions(false, [this, &expected] {
                EXPECT_TRUE(opt_.CheckKanri->isChecked());
                // Steps on from the current entry so that each pass picks a new colour. From black
                // at entry 1, the first pass takes entry 2, 0x00000080; that stays in memory, so
                // the second pass starts there and takes entry 3, 0x00008000.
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
        EXPECT_EQ(FileBytes(), before);
        // isHidden rather than isVisible: once the dialog has closed, isVisible is false for every
        // child, while isHidden still tells whether the panel itself was hidden.
        EXPECT_TRUE(opt_.Kanri->isHidden());
    }
}

// After Yes, a password that fails or is withdrawn ends the command with no further window, no
// redraw and no change to settings or file.
TEST_F(OptionsCommandTest, WrongOrCancelledPasswordEndsSilently)
{
    struct Case {
        const char* how;
        QString typed;
        std::function<void()> finish;
    };
    // "Pw" differs in case only and "pw " by a trailing space, so the check must neither fold case
    // nor trim. The last two cases type the right password, which shows that cancelling wins over
    // it.
    const std::vector<Case> cases = {
        {"wrong password", "Pw", [this] { Click(pass_.OKBtn); }},
        {"wrong password and Enter", "pw ", [] { PressOnFocus(Qt::Key_Return); }},
        {"Cancel", "pw", [this] { Click(pass_.CancelBtn); }},
        {"Esc", "pw", [] { PressOnFocus(Qt::Key_Escape); }},
    };
    SaveLocked("pw");
    const TSettings before = settings_;
    const std::optional<std::string> file = FileBytes();
    // Planted so that the first opening has something to clear: AnswerPassword expects an empty
    // box when the dialog appears.
    pass_.Password->setText("left over");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        {
            Modals modals;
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

// Closing the question's window is not the same as Esc. Esc counts as No and opens the reduced
// dialog, whereas closing leads on to the password, as Yes does.
TEST_F(OptionsCommandTest, ClosingTheQuestionByItsTitleBarAsksForThePassword)
{
    SaveLocked("pw");
    {
        Modals modals;
        modals
            .Then([](QWidget* w) {
                if (QMessageBox* box = AsQuestion(w)) box->close();
            })
            .Then(AnswerPasswordWithOk("pw"))
            .Then(AnswerOptions(true, [this] { Choose(opt_.ColorBox1, 13); }));
        Run();
        EXPECT_TRUE(modals.WaitAnswered());
    }
    EXPECT_EQ(Reloaded().ColorGBack, 0x00FF0000);
}

// Credentials stored in plain form still open the dialog, and the following save replaces them
// with a hash. The cases cover an empty password, one with a space and one with Japanese text.
TEST_F(OptionsCommandTest, RightPasswordOpensTheFullDialogAndSaves)
{
    struct Case {
        const char* stored;  // as an older file holds it
        QString typed;
    };
    // The last stored value is 管理 as CP932 bytes, while the typed text reaches the check as UTF-8.
    // The two byte strings differ, yet they must count as the same password.
    const Case cases[] = {{"", ""}, {"Secret 9", "Secret 9"}, {"\x8a\xc7\x97\x9d", "管理"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        settings_.isKanriPass = true;
        // Set again on each pass, because the save of the previous pass has left a hash here.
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
        // After the save it is the UTF-8 form of the typed text that verifies, including for the
        // entry that was stored as CP932.
        EXPECT_TRUE(VerifyKanriPass(loaded.KanriPass, c.typed.toStdString()));
    }
}

// Four openings in a row: change the password, be refused with the old one, get in with the new
// one and switch the lock off, then open without any question.
TEST_F(OptionsCommandTest, NewPasswordIsAskedForAtTheNextOpening)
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
        // No options answer is queued: the old password must be refused, so the password dialog is
        // the last window of this run.
        modals.Then(AnswerYes()).Then(AnswerPasswordWithOk("old"));
        Run();
        EXPECT_TRUE(modals.WaitAnswered());
    }
    {
        Modals modals;
        modals.Then(AnswerYes()).Then(AnswerPasswordWithOk("new")).Then(AnswerOptions(true, [this] {
            // The box opens ticked because the lock is on, so one click turns the lock off.
            Tick(opt_.CheckKanri);
        }));
        Run();
        EXPECT_TRUE(modals.WaitAnswered());
    }
    // The first and third openings were confirmed and redrew; the refused second one did not.
    EXPECT_EQ(redraws_, 2);
    EXPECT_FALSE(Reloaded().isKanriPass);
    // Switching the lock off keeps the stored credential; the lock flag alone changes.
    EXPECT_TRUE(VerifyKanriPass(Reloaded().KanriPass, "new"));
    {
        Modals modals;
        // With the lock off, the options dialog has to be the first window; a question coming
        // first would fail the check on which window opened.
        modals.Then(AnswerOptions(true, [] {}));
        Run();
        EXPECT_TRUE(modals.WaitAnswered());
    }
}

// With the reset box ticked, OK puts back the default colours, widths and start options and
// ignores the other edits made in the dialog. The lock and its password are left as they were.
// Cancel drops the reset as well.
TEST_F(OptionsCommandTest, ResetBoxRestoresTheDefaultsButKeepsTheLock)
{
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "OK" : "Cancel");
        // Each value from here on differs from its default, so a field that the reset forgot would
        // show. They are set anew on every pass, since a confirmed pass overwrites them.
        settings_.ColorGBack = 0x00123456;
        settings_.ColorGLine1 = 0x000000FF;
        settings_.ColorGLine2 = clBtnFaceValue;
        settings_.ColorGXYLine = 0;
        settings_.ColorGMem = 0x00808080;
        settings_.SizeGLine1 = 2;
        settings_.SizeGLine2 = 3;
        settings_.SizeGXYLine = 4;
        settings_.SizePlotLine = 9;
        settings_.WinMax = true;
        settings_.InputAssist = true;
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
                        // These edits compete with the reset: unlocking, a new password and
                        // another background colour. None of them may get through, not even with
                        // OK.
                        Tick(opt_.CheckKanri);
                        QTest::keyClicks(opt_.KanriPass, "other");
                        Choose(opt_.ColorBox1, 3);
                    },
                    confirm));
            Run();
            EXPECT_TRUE(modals.WaitAnswered());
        }
        // The dialog object is reused, so a tick left behind would reset the settings at the next
        // confirmation.
        EXPECT_FALSE(opt_.CheckBox2->isChecked());
        EXPECT_TRUE(settings_.isKanriPass);
        EXPECT_EQ(settings_.KanriPass, before.KanriPass);
        if (confirm) {
            EXPECT_EQ(redraws_, 1);
            const TSettings loaded = Reloaded();
            // Runs the same checks on the settings in memory and on those read back from the file.
            // The cast is needed because one address is of a const object and the other is not,
            // and a braced list must have a single element type.
            for (const TSettings* s : {static_cast<const TSettings*>(&settings_), &loaded}) {
                EXPECT_EQ(s->ColorGBack, 0x00000000);
                EXPECT_EQ(s->ColorGLine1, 0x00A00000);
                EXPECT_EQ(s->ColorGLine2, 0x00800000);
                EXPECT_EQ(s->ColorGXYLine, 0x00FFFFFF);
                EXPECT_EQ(s->ColorGMem, 0x00FFFFFF);
                EXPECT_EQ(s->SizeGLine1, 1);
                EXPECT_EQ(s->SizeGLine2, 1);
                EXPECT_EQ(s->SizeGXYLine, 1);
                EXPECT_EQ(s->SizePlotLine, 1);
                EXPECT_FALSE(s->WinMax);
                EXPECT_FALSE(s->InputAssist);
                EXPECT_TRUE(s->isKanriPass);
                EXPECT_EQ(s->KanriPass, before.KanriPass);
            }
        } else {
            EXPECT_EQ(redraws_, 0);
            EXPECT_EQ(settings_.ColorGBack, before.ColorGBack);
            EXPECT_EQ(settings_.SizePlotLine, 9);
            EXPECT_TRUE(settings_.WinMax);
            EXPECT_EQ(FileBytes(), file);
        }
        // The fixture is built once per test, not per pass, so the counter is cleared by hand.
        redraws_ = 0;
    }
}

// The fields hold widths from 1 to 5, so 9 shows as 5 and -2 as 1. Showing a clamped number must
// not alter the settings by itself: Cancel leaves 9 and -2 in place, and OK stores 5 and 1.
TEST_F(OptionsCommandTest, WidthOutOfRangeShowsClampedAndIsKeptOnCancel)
{
    // Cancel has to come first. The later check that the file exists exactly when confirmed works
    // only while no earlier pass has written it.
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "OK" : "Cancel");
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

// Colours outside the list must survive opening and confirming the dialog untouched. Both show as
// entry 0, the custom entry, which carries the exact value.
TEST_F(OptionsCommandTest, SystemColourPassesThroughUnchanged)
{
    settings_.ColorGBack = clBtnFaceValue;
    settings_.ColorGMem = static_cast<TColor>(0xFF000000);
    {
        Modals modals;
        modals.Then(AnswerOptions(true, [this] {
            EXPECT_EQ(opt_.ColorBox1->currentIndex(), 0);
            EXPECT_EQ(opt_.ColorBox5->currentIndex(), 0);
        }));
        Run();
        EXPECT_TRUE(modals.WaitAnswered());
    }
    EXPECT_EQ(settings_.ColorGBack, clBtnFaceValue);
    EXPECT_EQ(settings_.ColorGMem, static_cast<TColor>(0xFF000000));
    const std::string bytes = FileBytes().value_or("");
    // A system colour is written by its name, a value without a name as hexadecimal digits.
    EXPECT_NE(bytes.find("GBack=clBtnFace\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("GMem=0xFF000000\r\n"), std::string::npos) << bytes;
    EXPECT_EQ(Reloaded().ColorGBack, clBtnFaceValue);
}

// The order inside the command is what counts here: settings first, then redraw, then the save.
// When the save throws, the new colours are already on screen and in memory, and the exception
// reaches the caller.
TEST_F(OptionsCommandTest, SaveErrorReachesTheCallerAfterTheNewColoursTookEffect)
{
    // The folder "missing" is never created, so the file cannot be written.
    ini_ = dir_.filePath("missing/sorinda.INI").toStdString();
    Modals modals;
    modals.Then(AnswerOptions(true, [this] {
        Choose(opt_.ColorBox1, 16);
        // Two clicks leave the box clear again, so no reset takes place and the colour chosen
        // before, white at entry 16, counts.
        Tick(opt_.CheckBox2);
        Tick(opt_.CheckBox2);
    }));
    // Written as try and catch rather than EXPECT_THROW because the message, which must name the
    // path, is checked too.
    try {
        Run();
        ADD_FAILURE() << "the save did not fail";
    } catch (const EIniFileException& error) {
        EXPECT_EQ(std::string(error.what()), ini_ + " に書き込めません");
    }
    EXPECT_TRUE(modals.WaitAnswered());
    EXPECT_EQ(redraws_, 1);
    EXPECT_EQ(redrawnBack_, 0x00FFFFFF);
    EXPECT_EQ(settings_.ColorGBack, 0x00FFFFFF);
    EXPECT_FALSE(opt_.CheckBox2->isChecked());
    // The credential is hashed in memory even though the save failed.
    EXPECT_EQ(settings_.KanriPass.rfind("$argon2id$v=19$", 0), 0u);
}

// ---- The dialogs themselves.

struct Control {
    // One row of the expected layout. The name is the Qt object name used to find the widget, and
    // the parent is named in the same way.
    const char* name;
    const char* parent;
    // Compared with inherits(), so a subclass passes as well: a TColorBox matches "QComboBox".
    const char* kind;
    QRect bounds;  // an empty size: a label that sizes itself to its text
    const char* caption;
};

// Check boxes and push buttons share QAbstractButton. Widgets without a caption, such as lists and
// fields, give an empty string, which is why their rows in the tables hold "".
QString CaptionOf(QWidget* widget)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
    return {};
}

// Compares each table row with the real widget. Positions are relative to the parent, so the rows
// of a group box count from its own corner.
void ExpectControls(QWidget& dialog, const std::vector<Control>& table)
{
    for (const Control& c : table) {
        SCOPED_TRACE(c.name);
        auto* widget = dialog.findChild<QWidget*>(c.name);
        // The lines below use the pointer, so a missing widget ends the helper here and the
        // remaining rows go unchecked.
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->inherits(c.kind)) << widget->metaObject()->className();
        EXPECT_EQ(widget->parentWidget()->objectName().toStdString(), c.parent);
        // isEmpty() is true for a row such as {16, 24, 0, 0}. Only its position is compared,
        // because the size of such a label depends on the font.
        if (c.bounds.isEmpty())
            EXPECT_EQ(widget->pos(), c.bounds.topLeft());
        else
            EXPECT_EQ(widget->geometry(), c.bounds);
        EXPECT_EQ(CaptionOf(widget), QString::fromUtf8(c.caption));
    }
}

// The named controls the Tab key visits from `first` in its active window,
// until it comes back.
std::vector<std::string> TabCycle(QWidget* first)
{
    first->setFocus();
    std::vector<std::string> names;
    // The limit ends the walk if the focus never returns to the first control; the overlong list
    // then fails the comparison in the test.
    for (int i = 0; i < 30; ++i) {
        // When the focus sits in a nameless inner widget, the loop below climbs to the nearest
        // parent with a name, so the control is listed under that name.
        QWidget* focus = QApplication::focusWidget();
        while (focus && focus->objectName().isEmpty()) focus = focus->parentWidget();
        if (!focus) break;
        // On the first round the focus is on the starting control, which must be recorded; only a
        // later return to it ends the cycle.
        if (!names.empty() && focus == first) break;
        names.push_back(focus->objectName().toStdString());
        // The key goes to the widget that really holds the focus, not to the named parent found
        // above.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return names;
}

// Checks what the two dialogs have in common: caption, fixed size, window buttons and font.
void ExpectDialogFrame(QDialog& dialog, const char* caption, QSize client)
{
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(caption));
    EXPECT_EQ(dialog.size(), client);
    // Minimum and maximum equal to the size mean that the dialog cannot be resized.
    EXPECT_EQ(dialog.minimumSize(), client);
    EXPECT_EQ(dialog.maximumSize(), client);
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::Dialog));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    // With this flag Qt stops adding its default title bar buttons, so the window gets only those
    // asked for; the loop below makes sure that none of these five is.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    for (Qt::WindowType button :
         {Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
          Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
        EXPECT_FALSE(flags.testFlag(button)) << button;
    EXPECT_EQ(dialog.font().family(), "ＭＳ Ｐゴシック");
    EXPECT_EQ(dialog.font().pixelSize(), 12);
}

TEST(OptionsDialog, ControlsStandWhereTheDesignPutsThem)
{
    TOptFrm opt;
    ExpectDialogFrame(opt, "オプション設定", QSize(469, 232));
    ExpectControls(
        opt,
        {
            {"Button1", "OptFrm", "QPushButton", {32, 192, 121, 33}, "設定する"},
            {"Button2", "OptFrm", "QPushButton", {160, 192, 105, 33}, "キャンセル"},
            {"GroupBox1", "OptFrm", "QGroupBox", {16, 16, 257, 169}, "色/太さの設定"},
            {"Label4", "GroupBox1", "QLabel", {16, 24, 0, 0}, "グラフ背景"},
            {"ColorBox1", "GroupBox1", "QComboBox", {80, 16, 105, 22}, ""},
            {"Label5", "GroupBox1", "QLabel", {16, 48, 0, 0}, "方眼の線１"},
            {"ColorBox2", "GroupBox1", "QComboBox", {80, 40, 105, 22}, ""},
            {"CSpinEdit1", "GroupBox1", "QSpinBox", {192, 40, 33, 21}, ""},
            {"Label10", "GroupBox1", "QLabel", {228, 45, 0, 0}, "dot"},
            {"Label6", "GroupBox1", "QLabel", {16, 72, 0, 0}, "方眼の線２"},
            {"ColorBox3", "GroupBox1", "QComboBox", {80, 64, 105, 22}, ""},
            {"CSpinEdit2", "GroupBox1", "QSpinBox", {192, 64, 33, 21}, ""},
            {"Label11", "GroupBox1", "QLabel", {228, 69, 0, 0}, "dot"},
            {"Label7", "GroupBox1", "QLabel", {16, 96, 0, 0}, "座　標　軸"},
            {"ColorBox4", "GroupBox1", "QComboBox", {80, 88, 105, 22}, ""},
            {"CSpinEdit3", "GroupBox1", "QSpinBox", {192, 88, 33, 21}, ""},
            {"Label12", "GroupBox1", "QLabel", {228, 93, 0, 0}, "dot"},
            {"Label8", "GroupBox1", "QLabel", {16, 120, 0, 0}, "目盛り数字"},
            {"ColorBox5", "GroupBox1", "QComboBox", {80, 112, 105, 22}, ""},
            {"Label14", "GroupBox1", "QLabel", {16, 144, 0, 0}, "グラフを描く線の太さ"},
            {"CSpinEdit4", "GroupBox1", "QSpinBox", {192, 135, 33, 21}, ""},
            {"Label13", "GroupBox1", "QLabel", {228, 141, 0, 0}, "dot"},
            {"CheckBox1", "OptFrm", "QCheckBox", {288, 16, 169, 25}, "起動時にウインドウを最大化"},
            {"CheckAssist", "OptFrm", "QCheckBox", {288, 40, 161, 17}, "入力アシストを使う"},
            {"Kanri", "OptFrm", "QFrame", {280, 72, 180, 57}, ""},
            {"CheckKanri", "Kanri", "QCheckBox", {8, 8, 169, 17}, "管理者パスワードを使用する"},
            {"Label9", "Kanri", "QLabel", {8, 32, 0, 0}, "パスワード"},
            {"KanriPass", "Kanri", "QLineEdit", {64, 28, 105, 20}, ""},
            {"Bevel2", "OptFrm", "QFrame", {280, 136, 177, 3}, ""},
            {"CheckBox2", "OptFrm", "QCheckBox", {288, 144, 161, 25}, "すべてデフォルトに戻す"},
            {"Bevel1", "OptFrm", "QFrame", {280, 184, 182, 41}, ""},
            {"Label1", "OptFrm", "QLabel", {288, 192, 0, 0}, "Sorinda"},
            {"Label2", "OptFrm", "QLabel", {288, 208, 0, 0}, "Ver.2.51"},
            {"Label3", "OptFrm", "QLabel", {328, 208, 0, 0}, "　(C) Sorinda 開発者"},
        });
    // The table above finds widgets by name, which says nothing about the public members. This
    // list catches a member that points to the wrong control, which would mislead the code and the
    // tests that use it.
    const std::pair<QWidget*, const char*> members[] = {
        {opt.Button1, "Button1"},       {opt.Button2, "Button2"},
        {opt.GroupBox1, "GroupBox1"},   {opt.Label1, "Label1"},
        {opt.Label2, "Label2"},         {opt.Label3, "Label3"},
        {opt.Label4, "Label4"},         {opt.Label5, "Label5"},
        {opt.Label6, "Label6"},         {opt.Label7, "Label7"},
        {opt.ColorBox1, "ColorBox1"},   {opt.ColorBox2, "ColorBox2"},
        {opt.ColorBox3, "ColorBox3"},   {opt.ColorBox4, "ColorBox4"},
        {opt.Label8, "Label8"},         {opt.ColorBox5, "ColorBox5"},
        {opt.CheckBox1, "CheckBox1"},   {opt.CheckBox2, "CheckBox2"},
        {opt.Bevel1, "Bevel1"},         {opt.Bevel2, "Bevel2"},
        {opt.Kanri, "Kanri"},           {opt.KanriPass, "KanriPass"},
        {opt.CheckKanri, "CheckKanri"}, {opt.Label9, "Label9"},
        {opt.CSpinEdit1, "CSpinEdit1"}, {opt.Label10, "Label10"},
        {opt.CSpinEdit2, "CSpinEdit2"}, {opt.Label11, "Label11"},
        {opt.CSpinEdit3, "CSpinEdit3"}, {opt.Label12, "Label12"},
        {opt.CSpinEdit4, "CSpinEdit4"}, {opt.Label13, "Label13"},
        {opt.Label14, "Label14"},       {opt.CheckAssist, "CheckAssist"},
    };
    for (const auto& [member, name] : members) EXPECT_EQ(member->objectName(), name);

    const std::pair<QWidget*, QColor> fontColors[] = {
        {opt.GroupBox1, QColor(0, 0, 0)},  {opt.Label4, QColor(0, 0, 0)},
        {opt.Label9, QColor(255, 0, 255)}, {opt.CheckBox2, QColor(255, 0, 0)},
        {opt.Label1, QColor(128, 0, 0)},   {opt.Label2, QColor(128, 0, 0)},
        {opt.Label3, QColor(0, 128, 128)},
    };
    for (const auto& [widget, color] : fontColors)
        EXPECT_EQ(widget->palette().color(QPalette::WindowText), color)
            << widget->objectName().toStdString();
    // The mask drops the alpha byte that a QRgb carries on top, since the resolved system colour
    // holds red, green and blue only.
    EXPECT_EQ(opt.KanriPass->palette().color(QPalette::Base).rgb() & 0xFFFFFFu,
              ResolveColor(static_cast<TColor>(0x80000013)));
    EXPECT_EQ(opt.Kanri->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(opt.Bevel2->frameShape(), QFrame::HLine);
    EXPECT_TRUE(opt.Button1->isDefault());
    EXPECT_FALSE(opt.Button2->isDefault());

    // Position, focus and tab order are meaningful only once the window is shown and active, so
    // these checks come last.
    Activate(opt);
    // A fixed place on the screen, unlike the password dialog, which is centred.
    EXPECT_EQ(opt.frameGeometry().topLeft(), QPoint(465, 293));
    EXPECT_EQ(QApplication::focusWidget(), opt.Button1);
    // The order does not follow the rows on screen: all five colour lists come before the four
    // width fields, and the password box before the check box above it.
    const std::vector<std::string> tabs = {"Button1",    "Button2",    "ColorBox1",  "ColorBox2",
                                           "ColorBox3",  "ColorBox4",  "ColorBox5",  "CSpinEdit1",
                                           "CSpinEdit2", "CSpinEdit3", "CSpinEdit4", "CheckBox1",
                                           "CheckBox2",  "KanriPass",  "CheckKanri", "CheckAssist"};
    EXPECT_EQ(TabCycle(opt.Button1), tabs);
}

TEST(OptionsDialog, TheNoticeFitsItsFrameInTheDialogsCodePage)
{
    TOptFrm opt;
    // The labels and the frame have the same parent, so their rectangles can be compared directly.
    // The frame's own line width is taken off each side, so a label touching the line counts as
    // outside.
    const QRect inside =
        opt.Bevel1->geometry().marginsRemoved(QMargins(1, 1, 1, 1) * opt.Bevel1->frameWidth());
    for (QLabel* label : {opt.Label1, opt.Label2, opt.Label3}) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_TRUE(inside.contains(label->geometry())) << label->geometry().right();
        // The encoder gives no value for text that the code page cannot hold, so each label must
        // consist of characters known to CP932.
        EXPECT_TRUE(EncodeCp932(label->text().toStdString()).has_value());
    }
    // The notice's first character is blank: its text starts past the version's.
    const QFontMetrics metrics(opt.Label3->font());
    EXPECT_GT(opt.Label3->x() + metrics.horizontalAdvance(opt.Label3->text().left(1)),
              opt.Label2->geometry().right());
}

// The frame's top line runs through the middle of the caption, above every control
// inside, so no line runs along the first colour list.
TEST(OptionsDialog, GroupCaptionStandsOnTheFrameLine)
{
    TOptFrm opt;
    Activate(opt);
    QWidget* group = opt.GroupBox1;
    const QImage image = group->grab().toImage();
    const QRgb background = group->palette().color(group->backgroundRole()).rgb();
    // Finds the top edge of the highest child. The first colour list starts at y = 16, so the
    // scans below cover rows 0 to 15.
    int firstControl = group->height();
    for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        firstControl = std::min(firstControl, child->y());

    // Right of the colour lists and above the width fields only the frame is drawn.
    const int x = opt.ColorBox1->geometry().right() + 8;
    int line = 0;
    while (line < firstControl && image.pixel(x, line) == background) ++line;
    // If the column held background only, the loop ran to the end without finding a line, and the
    // comparisons below would mean nothing.
    ASSERT_LT(line, firstControl);

    // The caption's ink, in columns that its text covers wherever it starts.
    const int advance = QFontMetrics(group->font()).horizontalAdvance(opt.GroupBox1->title());
    // The two bounds start the wrong way round, so a caption without any ink fails both checks at
    // the end.
    int captionTop = firstControl;
    int captionBottom = -1;
    for (int y = 0; y < firstControl; ++y) {
        // The frame's own row is left out, as its line would otherwise count as ink of the
        // caption.
        if (y == line) continue;
        for (int column = 12; column < advance / 2; ++column) {
            if (image.pixel(column, y) != background) {
                captionTop = std::min(captionTop, y);
                captionBottom = std::max(captionBottom, y);
            }
        }
    }
    // Ink both above and below the line shows that the line passes through the caption.
    EXPECT_LT(captionTop, line);
    EXPECT_GT(captionBottom, line);
}

TEST(PasswordDialog, ControlsStandWhereTheDesignPutsThem)
{
    TPasswordDlg pass;
    ExpectDialogFrame(pass, "パスワードダイアログ", QSize(233, 93));
    ExpectControls(
        pass,
        {
            {"Label1", "PasswordDlg", "QLabel", {8, 9, 0, 0}, "管理者パスワードを入力して下さい。"},
            {"Password", "PasswordDlg", "QLineEdit", {8, 27, 217, 20}, ""},
            {"OKBtn", "PasswordDlg", "QPushButton", {70, 59, 75, 25}, "OK"},
            {"CancelBtn", "PasswordDlg", "QPushButton", {150, 59, 75, 25}, "キャンセル"},
        });
    EXPECT_TRUE(pass.OKBtn->isDefault());
    EXPECT_FALSE(pass.CancelBtn->isDefault());
    Activate(pass);
    // Centred as far as the window frame, which the platform adds, allows.
    const QPoint offCentre =
        pass.geometry().center() - QGuiApplication::primaryScreen()->geometry().center();
    // The window manager's frame adds an unknown border around the client area, so the centre may
    // be off by at most that border's total width and height.
    const QSize frame = pass.frameGeometry().size() - pass.size();
    EXPECT_LE(std::abs(offCentre.x()), frame.width()) << offCentre.x();
    EXPECT_LE(std::abs(offCentre.y()), frame.height()) << offCentre.y();
    EXPECT_EQ(QApplication::focusWidget(), pass.Password);
    // The extra parentheses keep the preprocessor from taking the commas in the braces as separate
    // macro arguments.
    EXPECT_EQ(TabCycle(pass.Password),
              (std::vector<std::string>{"Password", "OKBtn", "CancelBtn"}));
}

// Opens the two dialogs again and again, closing them by button, key or window close. Each case
// must give mrOk or mrCancel and leave the dialog fit for the next exec().
TEST(DialogResults, EveryWayOfClosingGivesOkOrCancel)
{
    TOptFrm opt;
    TPasswordDlg pass;
    struct Case {
        const char* how;
        QDialog* dialog;
        std::function<void()> close;
        int result;
    };
    // Enter on a check box must reach the default button, and Esc must cancel even from a colour
    // list. Both Enter keys are covered: Key_Return here and the keypad's Key_Enter in the
    // password box.
    const std::vector<Case> cases = {
        {"Button1", &opt, [&] { Click(opt.Button1); }, mrOk},
        {"Button2", &opt, [&] { Click(opt.Button2); }, mrCancel},
        {"Enter on a check box", &opt,
         [&] {
             opt.CheckBox1->setFocus();
             PressOnFocus(Qt::Key_Return);
         },
         mrOk},
        {"Esc on a colour list", &opt,
         [&] {
             opt.ColorBox2->setFocus();
             PressOnFocus(Qt::Key_Escape);
         },
         mrCancel},
        {"closed by the window system", &opt, [&] { opt.close(); }, mrCancel},
        {"OKBtn", &pass, [&] { Click(pass.OKBtn); }, mrOk},
        {"CancelBtn", &pass, [&] { Click(pass.CancelBtn); }, mrCancel},
        {"Enter in the password box", &pass,
         [&] {
             pass.Password->setFocus();
             PressOnFocus(Qt::Key_Enter);
         },
         mrOk},
        {"Esc in the password box", &pass,
         [&] {
             pass.Password->setFocus();
             PressOnFocus(Qt::Key_Escape);
         },
         mrCancel},
        {"closed by the window system", &pass, [&] { pass.close(); }, mrCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Modals modals;
        modals.Then([&c](QWidget* w) {
            EXPECT_EQ(w, c.dialog);
            c.close();
        });
        // exec() returns only after the queued answer has closed the dialog, so the answer must be
        // queued before this line.
        EXPECT_EQ(c.dialog->exec(), c.result);
        EXPECT_TRUE(modals.WaitAnswered());
    }
}

TEST(PasswordBoxes, ShowStarsAndRefuseCharactersOutsideCp932)
{
    TOptFrm opt;
    TPasswordDlg pass;
    for (QLineEdit* box :
         {static_cast<QLineEdit*>(opt.KanriPass), static_cast<QLineEdit*>(pass.Password)}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        EXPECT_EQ(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box),
                  '*');
        QTest::keyClicks(box, "aB3");
        EXPECT_EQ(box->displayText(), "***");
        // Three single key presses: 한 and 😀 do not exist in CP932 and are refused, while ① does
        // and is added. That makes four characters, hence four stars.
        Type(box, "한😀①");
        EXPECT_EQ(box->text(), "aB3①");
        EXPECT_EQ(box->displayText(), "****");
        box->clear();
        // Text inserted in one piece is accepted or refused as a whole, so the harmless x is
        // dropped together with the 😀.
        box->insert("x😀");
        EXPECT_EQ(box->text(), "");
    }
}

// ---- The colour list.

TEST(ColorBox, HoldsTheTwentyOneEntries)
{
    // The order matters, since tests and dialog address entries by index. Entry 0 is the custom
    // entry; it starts as black, so two entries have the value 0.
    const std::pair<const char*, TColor> entries[] = {
        {"カスタム...", 0x00000000}, {"黒", 0x00000000},       {"茶色", 0x00000080},
        {"緑", 0x00008000},          {"オリーブ", 0x00008080}, {"紺", 0x00800000},
        {"紫", 0x00800080},          {"青緑", 0x00808000},     {"暗い灰色", 0x00808080},
        {"銀色", 0x00C0C0C0},        {"赤", 0x000000FF},       {"ライム", 0x0000FF00},
        {"黄色", 0x0000FFFF},        {"青", 0x00FF0000},       {"赤紫", 0x00FF00FF},
        {"水色", 0x00FFFF00},        {"白", 0x00FFFFFF},       {"Money Green", 0x00C0DCC0},
        {"空色", 0x00F0CAA6},        {"クリーム", 0x00F0FBFF}, {"明るい灰色", 0x00A4A0A0},
    };
    QWidget parent;
    TColorBox box(&parent);
    EXPECT_FALSE(box.isEditable());
    ASSERT_EQ(box.count(), 21);
    for (int i = 0; i < box.count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(box.itemText(i), QString::fromUtf8(entries[i].first));
        box.setCurrentIndex(i);
        EXPECT_EQ(box.Selected(), entries[i].second);
        EXPECT_FALSE(box.itemIcon(i).isNull());
        // Fixes the row height of the open list at 16 pixels.
        EXPECT_EQ(box.view()->sizeHintForRow(i), 16);
    }
}

// A listed colour selects its entry. Any other value goes to entry 0, which keeps it bit for bit,
// including the top byte.
TEST(ColorBox, AnyColourSelectedIntoItReadsBackUnchanged)
{
    struct Case {
        TColor color;
        int entry;
    };
    const Case cases[] = {
        {0x00000000, 1},
        {0x000000FF, 10},
        {0x00C0DCC0, 17},
        {0x00A4A0A0, 20},
        {0x00123456, 0},
        {clBtnFaceValue, 0},
        {static_cast<TColor>(0xFF000000), 0},
        {0x1FFFFFFF, 0},
        {-1, 0},
        {0x01000000, 0},
    };
    QWidget parent;
    TColorBox box(&parent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color);
        box.SetSelected(c.color);
        EXPECT_EQ(box.currentIndex(), c.entry);
        EXPECT_EQ(box.Selected(), c.color);
    }
}

// Puts a colour list and a second control in an active window with the focus on the list, so keys
// reach it as they would from a user. The widgets belong to window_, which deletes them, so the
// raw pointers need no cleanup.
class ColorChooserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        box_ = new TColorBox(&window_);
        other_ = new QCheckBox(&window_);
        // Moved down so that it does not lie on top of the list.
        other_->move(0, 40);
        Activate(window_);
        box_->setFocus();
    }

    // Answers the colour chooser: checks its preset, then confirms `chosen` or cancels.
    static Modals::Answer AnswerChooser(QColor preset, std::optional<QColor> chosen)
    {
        // Both values are captured by copy, since the chooser opens after this function has
        // returned. An empty `chosen` means cancel.
        return [preset, chosen](QWidget* w) {
            auto* chooser = qobject_cast<QColorDialog*>(w);
            ASSERT_NE(chooser, nullptr);
            EXPECT_EQ(chooser->currentColor(), preset);
            if (chosen) {
                chooser->setCurrentColor(*chosen);
                chooser->accept();
            } else {
                chooser->reject();
            }
        };
    }

    QWidget window_;
    TColorBox* box_ = nullptr;
    QCheckBox* other_ = nullptr;
};

TEST_F(ColorChooserTest, EnterOnTheCustomEntryOpensTheChooser)
{
    box_->SetSelected(0x00123456);
    {
        Modals modals;
        // TColor keeps red in the lowest byte, so 0x00123456 appears as red 0x56, green 0x34, blue
        // 0x12. In the same way the choice (0x10, 0x20, 0x30) comes back as 0x00302010.
        modals.Then(AnswerChooser(QColor(0x56, 0x34, 0x12), QColor(0x10, 0x20, 0x30)));
        PressOnFocus(Qt::Key_Return);
        EXPECT_TRUE(modals.WaitAnswered());
    }
    EXPECT_EQ(box_->currentIndex(), 0);
    EXPECT_EQ(box_->Selected(), 0x00302010);
    Activate(window_);
    {
        Modals modals;
        // The preset is now the colour chosen a moment ago; cancelling must leave it in place.
        modals.Then(AnswerChooser(QColor(0x10, 0x20, 0x30), std::nullopt));
        PressOnFocus(Qt::Key_Enter);
        EXPECT_TRUE(modals.WaitAnswered());
    }
    EXPECT_EQ(box_->Selected(), 0x00302010);
}

TEST_F(ColorChooserTest, ASystemColourIsPresetAsItShows)
{
    box_->SetSelected(clBtnFaceValue);
    const Rgb shown = ResolveColor(clBtnFaceValue);
    {
        Modals modals;
        modals.Then(AnswerChooser(QColor::fromRgb(shown), std::nullopt));
        PressOnFocus(Qt::Key_Return);
        EXPECT_TRUE(modals.WaitAnswered());
    }
    // The chooser was shown a plain colour, but after Cancel the list still holds the system
    // colour itself, not the value it resolved to.
    EXPECT_EQ(box_->Selected(), clBtnFaceValue);
}

TEST_F(ColorChooserTest, ChoosingTheCustomEntryFromTheOpenListOpensTheChooser)
{
    struct Case {
        QColor preset;
        std::optional<QColor> chosen;
        TColor custom;
    };
    // The order of the cases matters: the second expects the colour chosen in the first as its
    // preset. The custom colour must therefore survive the switch to entry 5 at the start of the
    // pass.
    const Case cases[] = {
        {QColor(0, 0, 0), QColor(1, 2, 3), 0x00030201},
        {QColor(1, 2, 3), std::nullopt, 0x00030201},
    };
    for (const Case& c : cases) {
        box_->setCurrentIndex(5);
        box_->showPopup();
        QAbstractItemView* list = box_->view();
        // The position of an entry can be relied on only when the popup is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        const QRect entry0 = list->visualRect(list->model()->index(0, 0));
        EXPECT_EQ(entry0.height(), 16);
        {
            Modals modals;
            modals.Then(AnswerChooser(c.preset, c.chosen));
            QTest::mouseMove(list->viewport(), entry0.center());
            // visualRect() gives viewport coordinates, so the click goes to the viewport and not
            // to the view around it.
            ClickAt(list->viewport(), entry0.center());
            EXPECT_TRUE(modals.WaitAnswered());
        }
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(box_->currentIndex(), 0);
        EXPECT_EQ(box_->Selected(), c.custom);
    }
}

TEST_F(ColorChooserTest, SteppingOverTheCustomEntryOpensNothing)
{
    // No answers are queued; the object only records which windows open.
    Modals noneExpected;
    box_->setCurrentIndex(2);
    // Up twice goes from 2 to 1 to 0, onto the custom entry. Down and Home then reach it a second
    // time, and leaving the list must not open the chooser either.
    PressOnFocus(Qt::Key_Up);
    PressOnFocus(Qt::Key_Up);
    EXPECT_EQ(box_->currentIndex(), 0);
    PressOnFocus(Qt::Key_Down);
    PressOnFocus(Qt::Key_Home);
    EXPECT_EQ(box_->currentIndex(), 0);
    other_->setFocus();
    EXPECT_EQ(box_->currentIndex(), 0);
    // Gives a chooser that was opened through the event loop time to appear before the record is
    // read.
    QTest::qWait(50);
    EXPECT_EQ(noneExpected.Opened(), std::vector<std::string>());
}

// ---- The width field.

TEST(SpinEdit, ValuesSetFromOutsideAreClamped)
{
    // The range is 1 to 5. The pairs take in both ends, values just outside and the limits of int.
    const std::pair<int, int> cases[] = {{INT_MIN, 1}, {-3, 1}, {0, 1}, {1, 1},
                                         {3, 3},       {5, 5},  {9, 5}, {INT_MAX, 5}};
    QWidget parent;
    TCSpinEdit field(&parent);
    for (const auto& [set, shown] : cases) {
        SCOPED_TRACE(set);
        field.SetValue(set);
        EXPECT_EQ(field.Value(), shown);
        EXPECT_EQ(field.text(), QString::number(shown));
    }
}

// While typing, the field may hold text that is no valid width; it is corrected when the focus
// leaves. Numbers beyond the range go to the nearer end, and text that gives no number becomes 1.
TEST(SpinEdit, TypedValuesAreClampedWhenTheFieldIsLeft)
{
    struct Case {
        QString typed;
        QString whileTyping;
        int value;
    };
    // 9 becomes 5, but 99999999999 becomes 1: it does not fit an int and so counts as no number at
    // all. Letters are not accepted, which leaves 2 from "2a" and nothing from "x".
    const Case cases[] = {
        {"4", "4", 4},   {"9", "9", 5},
        {"0", "0", 1},   {"-7", "-7", 1},
        {"+2", "+2", 2}, {"", "", 1},
        {"-", "-", 1},   {"x", "", 1},
        {"2a", "2", 2},  {"99999999999", "99999999999", 1},
    };
    QWidget window;
    auto* field = new TCSpinEdit(&window);
    auto* other = new QCheckBox(&window);
    other->move(0, 40);
    Activate(window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // No case ends in 3, so a field that merely kept its old value would be noticed.
        field->SetValue(3);
        field->setFocus();
        field->selectAll();
        // Empties the field first, because the case with no typed text sends no key that would
        // replace the selection.
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, c.typed);
        EXPECT_EQ(field->text(), c.whileTyping);
        // Moving the focus away is what triggers the correction, so the value is read only
        // afterwards.
        other->setFocus();
        EXPECT_EQ(field->Value(), c.value);
        EXPECT_EQ(field->text(), QString::number(c.value));
    }
}

TEST(SpinEdit, ArrowKeysAndButtonsStepWithinTheRange)
{
    QWidget window;
    auto* field = new TCSpinEdit(&window);
    // The same size as the width fields in the options dialog, so the arrow buttons are tested as
    // small as they are there.
    field->setGeometry(0, 0, 33, 21);
    Activate(window);
    field->setFocus();
    field->SetValue(4);
    PressOnFocus(Qt::Key_Up);
    EXPECT_EQ(field->Value(), 5);
    // A second press at the end of the range stays there: 5 does not wrap round to 1, nor 1 to 5
    // below.
    PressOnFocus(Qt::Key_Up);
    EXPECT_EQ(field->Value(), 5);
    field->SetValue(2);
    PressOnFocus(Qt::Key_Down);
    EXPECT_EQ(field->Value(), 1);
    PressOnFocus(Qt::Key_Down);
    EXPECT_EQ(field->Value(), 1);

    // The arrow buttons are not widgets of their own, so the style is asked where it draws them.
    // The option must describe the field as it is, frame and button symbols included, or the
    // rectangles could miss the real arrows.
    QStyleOptionSpinBox option;
    option.initFrom(field);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.buttonSymbols = field->buttonSymbols();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    option.frame = field->hasFrame();
    const QRect up =
        field->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, field);
    const QRect down =
        field->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, field);
    ClickAt(field, up.center());
    EXPECT_EQ(field->Value(), 2);
    // The value is 2 here, so the first click gives 1 and the second has to stay at 1.
    ClickAt(field, down.center());
    ClickAt(field, down.center());
    EXPECT_EQ(field->Value(), 1);
}

}  // namespace
}  // namespace sorinda
