#include "settings/options_questions.h"

#include <QCheckBox>

#include "settings/option_controls.h"
#include "settings/options_dialog.h"
#include "settings/password_dialog.h"
#include "toolkit/dialogs.h"

namespace sorinda {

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
    FillOptions(current, opt_);
    opt_.Kanri->setVisible(withAdministratorPanel);
    const bool ok = opt_.exec() == mrOk;
    if (ok) ReadOptions(opt_, confirmed);
    opt_.KanriPass->Wipe();
    return ok;
}

void DialogQuestions::ClearResetBox() { opt_.CheckBox2->setChecked(false); }

}  // namespace sorinda
