#pragma once

namespace sorinda {

class TMainFrm;
class TOptFrm;
class TPasswordDlg;
class TInputAssistDlg;

// The program's four windows, valid from their creation until the program ends.
extern TMainFrm* MainFrm;
extern TOptFrm* OptFrm;
extern TPasswordDlg* PasswordDlg;
extern TInputAssistDlg* InputAssistDlg;

// Creates the three dialogs, hidden, after the main window.
void CreateDialogs();

// The whole start sequence: title, windows in order, event loop. Returns the exit code.
int RunApplication(int argc, char** argv);

}  // namespace sorinda
