/*
 * Runs the options command against a scripted user and checks what it asks, applies, redraws and
 * saves. A test calls Start to write a settings file and put the same values in settings_, scripts
 * ui_, and calls Run. It then compares the logged questions, the redraw count, settings_ in memory
 * and the file on disk. Start has to come before any change to path_ or settings_, because it
 * writes to the one and overwrites the other. It leaves ui_ and redraws_ alone, so a test that
 * runs the command more than once replaces the script itself.
 */
#include "core/settings/options_command.h"

#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/errors.h"
#include "core/settings/credential.h"
#include "support/options_command_fixture.h"
#include "support/settings_builders.h"

namespace sorinda {
namespace {

// Answers the command's questions from a script and notes what was asked.
class FakeQuestions : public OptionsQuestions {
public:
    bool administrator = true;
    std::optional<std::string> password;      // nothing: the password dialog is cancelled
    std::optional<ConfirmedOptions> options;  // nothing: the options dialog is cancelled

    std::vector<std::string> asked;
    // Stays empty unless the options dialog was opened, which lets a test tell a refused password
    // from a cancelled dialog.
    std::optional<TSettings> shown;

    bool IsAdministrator() override
    {
        asked.push_back("administrator?");
        return administrator;
    }
    bool AskPassword(std::string& entered) override
    {
        asked.push_back("password");
        if (!password) return false;
        entered = *password;
        return true;
    }
    bool EditOptions(const TSettings& current, bool withAdministratorPanel,
                     ConfirmedOptions& confirmed) override
    {
        // The panel flag goes into the logged text, so comparing asked also checks which form of
        // the dialog was opened.
        asked.push_back(withAdministratorPanel ? "options" : "options without panel");
        // Copied before the cancel check, so a cancelled dialog is also checked for the values it
        // was given.
        shown = current;
        if (!options) return false;
        confirmed = *options;
        return true;
    }
    void ClearResetBox() override { asked.push_back("reset box cleared"); }
};

// Values that differ from the defaults in every field the dialog shows; the lock
// and the credential as the defaults have them.
TSettings Edited()
{
    TSettings s = test::EveryFieldDiffers(DefaultSettings());
    s.isKanriPass = false;
    s.KanriPass.clear();
    return s;
}

// With an empty newPassword the tests expect the existing password to stay.
ConfirmedOptions Confirm(TSettings values, std::string newPassword = "", bool reset = false)
{
    ConfirmedOptions confirmed;
    confirmed.values = std::move(values);
    confirmed.newPassword = std::move(newPassword);
    confirmed.resetToDefaults = reset;
    return confirmed;
}

class OptionsCommandTest : public test::OptionsCommandFixture {
protected:
    // The settings as the file and the program hold them before the command: every
    // value off its default, the lock as given, the plain credential "pw".
    void Start(bool lock)
    {
        before_ = Edited();
        // Without these two overrides before_ would differ from Edited() in the lock and the
        // credential alone, and a test could hardly see whether the confirmed values took effect.
        before_.ColorGBack = 0x00FF0000;
        before_.SizePlotLine = 9;
        before_.isKanriPass = lock;
        before_.KanriPass = "pw";
        SaveSettings(before_, path_);
        // Taken from the disk after the save, so a later comparison shows whether the command
        // touched the file at all, not merely whether its values are equal.
        fileBefore_ = FileBytes();
        settings_ = before_;
    }

    void Run()
    {
        RunCommand(ui_, [this] {
            // Makes the repaint fail on demand, so the tests can see what the command still does
            // after it.
            if (redrawError_) throw EConvertError::NotAFloat("1/2");
        });
    }

    TSettings before_;
    std::optional<std::string> fileBefore_;
    FakeQuestions ui_;
    bool redrawError_ = false;
};

// What one run of the command must do, whatever way the user went.
struct Flow {
    const char* name;
    bool lock;
    bool administrator;
    // Nothing stands both for a cancelled password dialog and for a flow that never reaches it;
    // asked tells the two apart.
    std::optional<std::string> password;
    std::optional<ConfirmedOptions> options;
    std::vector<std::string> asked;
    bool applied;  // the confirmed values took effect (and the graph was redrawn)
    // Can be false while applied is true: without administrator rights the confirmed values reach
    // settings_ but the file keeps its bytes.
    bool saved;
};

TEST_F(OptionsCommandTest, EveryPathAsksAppliesAndSavesAsTheLockAllows)
{
    // Serves confirmed and cancelled flows alike, since the reset box is cleared after the dialog
    // either way.
    const std::vector<std::string> full = {"options", "reset box cleared"};
    const std::vector<std::string> locked = {"administrator?", "password", "options",
                                             "reset box cleared"};
    const Flow flows[] = {
        {"lock off, confirmed", false, true, std::nullopt, Confirm(Edited()), full, true, true},
        {"lock off, cancelled", false, true, std::nullopt, std::nullopt, full, false, false},
        {"lock on, not the administrator, confirmed",
         true,
         false,
         std::nullopt,
         Confirm(Edited()),
         {"administrator?", "options without panel", "reset box cleared"},
         true,
         false},
        {"lock on, not the administrator, cancelled",
         true,
         false,
         std::nullopt,
         std::nullopt,
         {"administrator?", "options without panel", "reset box cleared"},
         false,
         false},
        {"lock on, wrong password",
         true,
         true,
         "Pw",
         Confirm(Edited()),
         {"administrator?", "password"},
         false,
         false},
        {"lock on, password dialog cancelled",
         true,
         true,
         std::nullopt,
         Confirm(Edited()),
         {"administrator?", "password"},
         false,
         false},
        {"lock on, right password, confirmed", true, true, "pw", Confirm(Edited()), locked, true,
         true},
        {"lock on, right password, cancelled", true, true, "pw", std::nullopt, locked, false,
         false},
    };
    for (const Flow& flow : flows) {
        SCOPED_TRACE(flow.name);
        Start(flow.lock);
        ui_ = FakeQuestions();
        ui_.administrator = flow.administrator;
        ui_.password = flow.password;
        ui_.options = flow.options;
        // Start does not reset this count, so redraws from earlier flows would add up and break
        // the check for 1 or 0.
        redraws_ = 0;

        Run();

        EXPECT_EQ(ui_.asked, flow.asked);
        // The box is cleared just in the flows that open the options dialog. With the wrong
        // password "Pw" the log ends in "password", so shown must be empty.
        ASSERT_EQ(ui_.shown.has_value(), flow.asked.back() == "reset box cleared");
        if (ui_.shown) {
            EXPECT_EQ(*ui_.shown, before_);
        }
        EXPECT_EQ(redraws_, flow.applied ? 1 : 0);
        TSettings expected = flow.applied ? Edited() : before_;
        expected.isKanriPass = flow.applied ? false : before_.isKanriPass;
        if (flow.saved) {
            // Saving seals the plain credential: the same password, now as a hash.
            EXPECT_EQ(settings_.KanriPass.rfind("$argon2id$", 0), 0u);
            EXPECT_TRUE(VerifyKanriPass(settings_.KanriPass, "pw"));
            // The hash is taken over from the result once it has been verified against "pw"; the
            // comparisons below then cover the other fields and require memory and file to hold
            // the same hash.
            expected.KanriPass = settings_.KanriPass;
            EXPECT_EQ(Reloaded(), expected);
        } else {
            // Sealing comes with saving, so without a save the credential in memory is still the
            // plain "pw".
            expected.KanriPass = before_.KanriPass;
            EXPECT_EQ(FileBytes(), fileBefore_);
        }
        EXPECT_EQ(settings_, expected);
    }
}

TEST_F(OptionsCommandTest, TheLockAndANewPasswordAreSavedFromTheFullDialog)
{
    Start(false);
    TSettings values = before_;
    values.isKanriPass = true;
    ui_.options = Confirm(values, "Secret9");
    Run();
    const TSettings loaded = Reloaded();
    EXPECT_TRUE(loaded.isKanriPass);
    EXPECT_TRUE(VerifyKanriPass(loaded.KanriPass, "Secret9"));
    EXPECT_FALSE(VerifyKanriPass(loaded.KanriPass, "pw"));
    // Searches the raw bytes, so the plain password would be found under whatever key it was
    // written.
    EXPECT_EQ(FileBytes().value_or("").find("Secret9"), std::string::npos);

    // The next opening asks for the new password, and an empty box keeps it.
    ui_ = FakeQuestions();
    ui_.password = "Secret9";
    // values still carries the old credential "pw" from before_, so the last check also shows that
    // the credential inside the confirmed values is not taken over.
    ui_.options = Confirm(values);
    Run();
    // Four entries mean the administrator question, the password, the options and the cleared box;
    // a refused password would have stopped at two.
    EXPECT_EQ(ui_.asked.size(), 4u);
    EXPECT_TRUE(VerifyKanriPass(Reloaded().KanriPass, "Secret9"));
}

TEST_F(OptionsCommandTest, AnEmptyCredentialOpensWithAnEmptyPassword)
{
    Start(true);
    // Cleared in memory alone, while the file keeps what Start wrote: the entered password is
    // checked against settings_.
    settings_.KanriPass.clear();
    ui_.password = "";
    ui_.options = Confirm(Edited());
    Run();
    EXPECT_EQ(redraws_, 1);
    EXPECT_TRUE(VerifyKanriPass(Reloaded().KanriPass, ""));
}

TEST_F(OptionsCommandTest, ResetRestoresTheDefaultsAndKeepsTheLockWhateverThePanelSays)
{
    for (bool lock : {false, true}) {
        SCOPED_TRACE(lock);
        Start(lock);
        ui_ = FakeQuestions();
        ui_.password = "pw";
        TSettings panel = Edited();
        // The panel contradicts the current lock and also brings the new password "other"; a reset
        // must ignore both. With the lock on, the panel says off, yet the result is the defaults
        // with the lock on and "pw" still valid.
        panel.isKanriPass = !lock;
        ui_.options = Confirm(panel, "other", true);
        Run();
        TSettings expected = DefaultSettings();
        expected.isKanriPass = lock;
        expected.KanriPass = settings_.KanriPass;
        EXPECT_EQ(settings_, expected);
        EXPECT_TRUE(VerifyKanriPass(settings_.KanriPass, "pw"));
        EXPECT_EQ(Reloaded(), expected);
        EXPECT_EQ(ui_.asked.back(), "reset box cleared");
    }
}

TEST_F(OptionsCommandTest, ASaveErrorComesAfterTheNewValuesTookEffect)
{
    Start(false);
    // Changed after Start, which needs a writable path; the folder "missing" does not exist, so
    // the command's own save fails.
    path_ = (folder_ / "missing" / "sorinda.INI").string();
    ui_.options = Confirm(Edited());
    try {
        Run();
        ADD_FAILURE() << "the save did not fail";
    } catch (const EIniFileException& error) {
        EXPECT_EQ(std::string(error.what()), path_ + " に書き込めません");
    }
    EXPECT_EQ(redraws_, 1);
    EXPECT_EQ(settings_.ColorGBack, Edited().ColorGBack);
    EXPECT_EQ(ui_.asked.back(), "reset box cleared");
}

TEST_F(OptionsCommandTest, ARepaintErrorComesAfterTheConfirmedValuesAreSaved)
{
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "values");
        Start(false);
        ui_ = FakeQuestions();
        redrawError_ = true;
        ui_.options = Confirm(Edited(), "new", reset);
        try {
            Run();
            ADD_FAILURE() << "the repaint's error was lost";
        } catch (const EConvertError& error) {
            EXPECT_EQ(std::string(error.what()), "'1/2' は浮動小数点数ではありません");
        }
        EXPECT_EQ(ui_.asked.back(), "reset box cleared");
        // Equality with the file proves that the save ran although the repaint had thrown.
        EXPECT_EQ(Reloaded(), settings_);
        EXPECT_EQ(settings_.ColorGBack, reset ? DefaultSettings().ColorGBack : Edited().ColorGBack);
        // The password "new" counts when values are confirmed and is ignored on a reset, which
        // keeps "pw".
        EXPECT_TRUE(VerifyKanriPass(settings_.KanriPass, reset ? "pw" : "new"));
    }
}

TEST_F(OptionsCommandTest, WhenTheRepaintAndTheSaveBothFailBothErrorsComeTheSavesFirst)
{
    Start(false);
    path_ = (folder_ / "missing" / "sorinda.INI").string();
    redrawError_ = true;
    ui_.options = Confirm(Edited());
    try {
        Run();
        ADD_FAILURE() << "no error";
    } catch (const EIniFileException& saveError) {
        EXPECT_EQ(std::string(saveError.what()), path_ + " に書き込めません");
        // The save's error is the one thrown and carries the repaint's inside it. The cast works
        // because the error is caught by reference, which keeps its dynamic type.
        const auto* nested = dynamic_cast<const std::nested_exception*>(&saveError);
        ASSERT_NE(nested, nullptr) << "the repaint's error was lost";
        EXPECT_THROW(
            {
                try {
                    nested->rethrow_nested();
                } catch (const EConvertError& repaintError) {
                    EXPECT_EQ(std::string(repaintError.what()),
                              "'1/2' は浮動小数点数ではありません");
                    // Thrown again so that EXPECT_THROW sees the type after the message has been
                    // checked.
                    throw;
                }
            },
            EConvertError);
    }
    EXPECT_EQ(settings_.ColorGBack, Edited().ColorGBack);
}

TEST_F(OptionsCommandTest, ARepaintErrorWithoutTheRightToSaveSavesNothing)
{
    Start(true);
    ui_.administrator = false;
    redrawError_ = true;
    ui_.options = Confirm(Edited());
    // The repaint's error must still reach the caller when no save follows it.
    EXPECT_THROW(Run(), EConvertError);
    EXPECT_EQ(settings_.ColorGBack, Edited().ColorGBack);
    EXPECT_EQ(FileBytes(), fileBefore_);
    EXPECT_EQ(ui_.asked.back(), "reset box cleared");
}

}  // namespace
}  // namespace sorinda
