#pragma once

#include <functional>
#include <string>

#include "core/settings/settings.h"

namespace sorinda {

// What the user confirmed in the options dialog.
struct ConfirmedOptions {
    // The reset box was ticked: nothing else of the dialog counts.
    bool resetToDefaults = false;
    // The colours, widths and flags as the dialog shows them; the credential is not used.
    TSettings values;
    // The text of the new password box; empty keeps the password.
    std::string newPassword;
};

// The questions the options command puts to the user, each in a modal window.
class OptionsQuestions {
public:
    virtual ~OptionsQuestions() = default;

    // "あなたは管理者ですか？": false only when the user answers No.
    virtual bool IsAdministrator() = 0;
    // The password dialog: true when it is confirmed, with the typed text in `entered`.
    virtual bool AskPassword(std::string& entered) = 0;
    // The options dialog, filled from `current`, with the administrator panel or
    // without it: true when it is confirmed, with what it holds in `confirmed`.
    virtual bool EditOptions(const TSettings& current, bool withAdministratorPanel,
                             ConfirmedOptions& confirmed) = 0;
    // The command is done with the dialog: its reset box is unticked.
    virtual void ClearResetBox() = 0;
};

// The options command: asks for the administrator password when the lock is on,
// shows the options dialog, applies a confirmed dialog to `settings` and calls
// `redraw`, then, when saving is allowed, seals the credential and writes the
// settings to `iniPath`. Errors of the save reach the caller; an error of the
// repaint reaches it after the save, and when the save failed as well, nested in the
// save's error (std::throw_with_nested), to be shown after it.
void RunOptionsCommand(TSettings& settings, OptionsQuestions& questions, const std::string& iniPath,
                       const std::function<void()>& redraw);

}  // namespace sorinda
