#include "settings/options_command.h"

#include <QCheckBox>

#include "core/settings/credential.h"
#include "settings/color_box.h"
#include "settings/options_dialog.h"
#include "settings/spin_edit.h"
#include "toolkit/dialogs.h"

namespace sorinda {

namespace {

void FillDialog(const TSettings& settings, TOptFrm& opt)
{
    opt.ColorBox1->SetSelected(settings.ColorGBack);
    opt.ColorBox2->SetSelected(settings.ColorGLine1);
    opt.ColorBox3->SetSelected(settings.ColorGLine2);
    opt.ColorBox4->SetSelected(settings.ColorGXYLine);
    opt.ColorBox5->SetSelected(settings.ColorGMem);
    opt.CSpinEdit1->SetValue(settings.SizeGLine1);
    opt.CSpinEdit2->SetValue(settings.SizeGLine2);
    opt.CSpinEdit3->SetValue(settings.SizeGXYLine);
    opt.CSpinEdit4->SetValue(settings.SizePlotLine);
    opt.CheckBox1->setChecked(settings.WinMax);
    opt.CheckAssist->setChecked(settings.InputAssist);
    opt.CheckKanri->setChecked(settings.isKanriPass);
    opt.KanriPass->clear();
    opt.Kanri->show();
}

void ReadDialog(TOptFrm& opt, TSettings& settings)
{
    settings.ColorGBack = opt.ColorBox1->Selected();
    settings.ColorGLine1 = opt.ColorBox2->Selected();
    settings.ColorGLine2 = opt.ColorBox3->Selected();
    settings.ColorGXYLine = opt.ColorBox4->Selected();
    settings.ColorGMem = opt.ColorBox5->Selected();
    settings.SizeGLine1 = opt.CSpinEdit1->Value();
    settings.SizeGLine2 = opt.CSpinEdit2->Value();
    settings.SizeGXYLine = opt.CSpinEdit3->Value();
    settings.SizePlotLine = opt.CSpinEdit4->Value();
    settings.WinMax = opt.CheckBox1->isChecked();
    settings.InputAssist = opt.CheckAssist->isChecked();
    settings.isKanriPass = opt.CheckKanri->isChecked();
    std::string newPassword = opt.KanriPass->text().toStdString();
    const PasswordWiper wipe(newPassword);
    opt.KanriPass->clear();
    if (!newPassword.empty()) SetKanriPass(settings.KanriPass, newPassword);
}

// Whether the user gave the administrator password.
bool PasswordGiven(const TSettings& settings, TPasswordDlg& pass)
{
    pass.Password->clear();
    // Typing goes to the box at every opening, whichever button closed it last.
    pass.Password->setFocus();
    const bool confirmed = pass.exec() == mrOk;
    std::string entered = confirmed ? pass.Password->text().toStdString() : std::string();
    const PasswordWiper wipe(entered);
    pass.Password->clear();
    return confirmed && VerifyKanriPass(settings.KanriPass, entered);
}

}  // namespace

void RunOptionsCommand(TSettings& settings, TOptFrm& opt, TPasswordDlg& pass,
                       const std::string& iniPath, const std::function<void()>& redraw)
{
    bool saveAllowed = true;
    FillDialog(settings, opt);
    if (settings.isKanriPass) {
        if (AskYesNo("確認", "あなたは管理者ですか？", QuestionIcon::Question) == Answer::No) {
            opt.Kanri->hide();
            saveAllowed = false;
        } else if (!PasswordGiven(settings, pass)) {
            return;
        }
    }
    if (opt.exec() == mrOk) {
        if (opt.CheckBox2->isChecked())
            ResetToDefaults(settings);
        else
            ReadDialog(opt, settings);
        redraw();
    } else {
        saveAllowed = false;
    }
    opt.CheckBox2->setChecked(false);
    opt.KanriPass->clear();
    if (saveAllowed) {
        SealKanriPass(settings.KanriPass);
        SaveSettings(settings, iniPath);
    }
}

}  // namespace sorinda
