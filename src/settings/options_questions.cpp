#include "settings/options_questions.h"

#include <QCheckBox>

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
    opt.KanriPass->Wipe();
}

void ReadDialog(TOptFrm& opt, ConfirmedOptions& confirmed)
{
    confirmed.resetToDefaults = opt.CheckBox2->isChecked();
    TSettings& values = confirmed.values;
    values.ColorGBack = opt.ColorBox1->Selected();
    values.ColorGLine1 = opt.ColorBox2->Selected();
    values.ColorGLine2 = opt.ColorBox3->Selected();
    values.ColorGXYLine = opt.ColorBox4->Selected();
    values.ColorGMem = opt.ColorBox5->Selected();
    values.SizeGLine1 = opt.CSpinEdit1->Value();
    values.SizeGLine2 = opt.CSpinEdit2->Value();
    values.SizeGXYLine = opt.CSpinEdit3->Value();
    values.SizePlotLine = opt.CSpinEdit4->Value();
    values.WinMax = opt.CheckBox1->isChecked();
    values.InputAssist = opt.CheckAssist->isChecked();
    values.isKanriPass = opt.CheckKanri->isChecked();
    opt.KanriPass->ReadInto(confirmed.newPassword);
}

}  // namespace

bool DialogQuestions::IsAdministrator()
{
    return AskYesNo("確認", "あなたは管理者ですか？", QuestionIcon::Question) != Answer::No;
}

bool DialogQuestions::AskPassword(std::string& entered)
{
    pass_.Password->Wipe();
    // Typing goes to the box at every opening, whichever button closed it last.
    pass_.Password->setFocus();
    const bool confirmed = pass_.exec() == mrOk;
    if (confirmed) pass_.Password->ReadInto(entered);
    pass_.Password->Wipe();
    return confirmed;
}

bool DialogQuestions::EditOptions(const TSettings& current, bool withAdministratorPanel,
                                  ConfirmedOptions& confirmed)
{
    FillDialog(current, opt_);
    opt_.Kanri->setVisible(withAdministratorPanel);
    const bool ok = opt_.exec() == mrOk;
    if (ok) ReadDialog(opt_, confirmed);
    opt_.KanriPass->Wipe();
    return ok;
}

void DialogQuestions::ClearResetBox() { opt_.CheckBox2->setChecked(false); }

}  // namespace sorinda
