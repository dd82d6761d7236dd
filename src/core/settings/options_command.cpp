#include "core/settings/options_command.h"

#include <exception>

#include "core/base/errors.h"
#include "core/settings/credential.h"

namespace sorinda {

namespace {

// Whether the user gave the administrator password.
bool PasswordGiven(const TSettings& settings, OptionsQuestions& questions)
{
    std::string entered;
    const PasswordWiper wipe(entered);
    return questions.AskPassword(entered) && VerifyKanriPass(settings.KanriPass, entered);
}

void Apply(const ConfirmedOptions& confirmed, TSettings& settings)
{
    if (confirmed.resetToDefaults) {
        ResetToDefaults(settings);
        return;
    }
    std::string credential = std::move(settings.KanriPass);
    settings = confirmed.values;
    settings.KanriPass = std::move(credential);
    if (!confirmed.newPassword.empty()) SetKanriPass(settings.KanriPass, confirmed.newPassword);
}

}  // namespace

void RunOptionsCommand(TSettings& settings, OptionsQuestions& questions, const std::string& iniPath,
                       const std::function<void()>& redraw)
{
    bool saveAllowed = true;
    bool withAdministratorPanel = true;
    if (settings.isKanriPass) {
        if (!questions.IsAdministrator()) {
            withAdministratorPanel = false;
            saveAllowed = false;
        } else if (!PasswordGiven(settings, questions)) {
            return;
        }
    }
    ConfirmedOptions confirmed;
    const PasswordWiper wipe(confirmed.newPassword);
    // A bad function row fails the repaint, not the confirmed settings: they are
    // still saved, and the repaint's error is shown after that.
    std::exception_ptr repaintError;
    if (questions.EditOptions(settings, withAdministratorPanel, confirmed)) {
        Apply(confirmed, settings);
        try {
            redraw();
        } catch (...) {
            repaintError = std::current_exception();
        }
    } else {
        saveAllowed = false;
    }
    questions.ClearResetBox();
    if (saveAllowed) {
        SealKanriPass(settings.KanriPass);
        try {
            SaveSettings(settings, iniPath);
        } catch (const EIniFileException& saveError) {
            if (!repaintError) throw;
            try {
                std::rethrow_exception(repaintError);
            } catch (...) {
                std::throw_with_nested(saveError);
            }
        }
    }
    if (repaintError) std::rethrow_exception(repaintError);
}

}  // namespace sorinda
