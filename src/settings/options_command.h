#pragma once

#include <functional>
#include <string>

#include "core/settings/settings.h"

namespace sorinda {

class TOptFrm;
class TPasswordDlg;

// The options command: asks for the administrator password when the lock is on,
// shows the options dialog, applies a confirmed dialog to `settings` and calls
// `redraw`, then, when saving is allowed, seals the credential and writes the
// settings to `iniPath`. Errors of the save reach the caller.
void RunOptionsCommand(TSettings& settings, TOptFrm& opt, TPasswordDlg& pass,
                       const std::string& iniPath, const std::function<void()>& redraw);

}  // namespace sorinda
