#pragma once

#include <memory>

class QTranslator;

namespace sorinda {

class TMainFrm;
class TOptFrm;
class TPasswordDlg;
class TInputAssistDlg;
class TPrintingDlg;

// The program's five windows, valid from their creation until the program ends.
extern TMainFrm* MainFrm;
extern TOptFrm* OptFrm;
extern TPasswordDlg* PasswordDlg;
extern TInputAssistDlg* InputAssistDlg;
extern TPrintingDlg* PrintingDlg;

// Creates the four dialogs, hidden, after the main window.
void CreateDialogs();

// Qt's own texts in Japanese, as the rest of the program, whatever the user's
// locale; installed into the application until the translator is destroyed.
// Nothing when the translation is not installed.
std::unique_ptr<QTranslator> InstallQtTranslation();

// The program's name, its icon on every window, and the menu entry that docks
// and task managers tie its windows to.
void SetApplicationIdentity();

// The whole start sequence: title, windows in order, event loop. Returns the exit code.
int RunApplication(int argc, char** argv);

}  // namespace sorinda
