#pragma once

#include "core/settings/options_command.h"

namespace sorinda {

class TOptFrm;
class TPasswordDlg;

// The options command's questions, asked with the program's dialogs.
class DialogQuestions : public OptionsQuestions {
public:
    DialogQuestions(TOptFrm& options, TPasswordDlg& password) : opt_(options), pass_(password) {}

    bool IsAdministrator() override;
    bool AskPassword(std::string& entered) override;
    bool EditOptions(const TSettings& current, bool withAdministratorPanel,
                     ConfirmedOptions& confirmed) override;
    void ClearResetBox() override;

private:
    TOptFrm& opt_;
    TPasswordDlg& pass_;
};

}  // namespace sorinda
