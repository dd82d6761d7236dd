#include "settings/password_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "toolkit/dialogs.h"
#include "toolkit/window_frame.h"

namespace sorinda {

TPasswordDlg::TPasswordDlg(QWidget* parent)
    : TDialogForm(parent, "パスワードダイアログ", QSize(233, 93),
                  [](QSize outer) { return CentredIn(ScreenArea(), outer); })
{
    setObjectName("PasswordDlg");

    Label1 = new QLabel("管理者パスワードを入力して下さい。", this);
    Label1->setObjectName("Label1");
    Label1->move(8, 9);
    Label1->adjustSize();

    Password = new TPasswordEdit(this);
    Password->setObjectName("Password");
    Password->setGeometry(8, 27, 217, 20);
    Password->setAccessibleName("管理者パスワード");

    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setGeometry(70, 59, 75, 25);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });

    CancelBtn = new QPushButton("キャンセル", this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setGeometry(150, 59, 75, 25);
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });

    setTabOrder(Password, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
}

}  // namespace sorinda
