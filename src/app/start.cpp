#include "app/start.h"

#include <QApplication>

#include <memory>

#include "app/main_window.h"
#include "entry/input_assist.h"
#include "settings/options_dialog.h"
#include "settings/password_dialog.h"
#include "settings/settings.h"
#include "toolkit/dialogs.h"
#include "toolkit/fonts.h"

namespace sorinda {

TMainFrm* MainFrm = nullptr;
TOptFrm* OptFrm = nullptr;
TPasswordDlg* PasswordDlg = nullptr;
TInputAssistDlg* InputAssistDlg = nullptr;

void CreateDialogs()
{
    OptFrm = new TOptFrm();
    PasswordDlg = new TPasswordDlg();
    InputAssistDlg = new TInputAssistDlg();
}

int RunApplication(int argc, char** argv)
{
    QApplication application(argc, argv);
    try {
        QApplication::setApplicationName(ApplicationTitle);
        RegisterFontSubstitutes();
        LoadSystemColorsFromPalette();
        const std::unique_ptr<TMainFrm> mainWindow(MainFrm = new TMainFrm(IniPath()));
        CreateDialogs();
        const std::unique_ptr<TOptFrm> options(OptFrm);
        const std::unique_ptr<TPasswordDlg> password(PasswordDlg);
        const std::unique_ptr<TInputAssistDlg> keypad(InputAssistDlg);
        MainFrm->show();
        QApplication::exec();
    } catch (const std::exception& error) {
        ShowException(error);
    }
    return 0;
}

}  // namespace sorinda
