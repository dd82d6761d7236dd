#pragma once

#include "settings/dialog_form.h"
#include "settings/password_edit.h"

class QLabel;
class QPushButton;

namespace sorinda {

// Asks for the administrator password.
class TPasswordDlg : public TDialogForm {
    Q_OBJECT
public:
    explicit TPasswordDlg(QWidget* parent = nullptr);

    QLabel* Label1;
    TPasswordEdit* Password;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

}  // namespace sorinda
