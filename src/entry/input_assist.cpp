#include "entry/input_assist.h"

#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <limits>

#include "toolkit/dialogs.h"
#include "toolkit/fonts.h"
#include "toolkit/window_frame.h"

namespace sorinda {

namespace {

QFont KeyFont(bool bold)
{
    QFont font = UiFont(16);
    font.setBold(bold);
    return font;
}

}  // namespace

TInputAssistDlg::TInputAssistDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      placement_([this](QSize outer) {
          return CentredOver(over_ ? over_->frameGeometry() : QRect(), outer);
      })
{
    setObjectName("InputAssistDlg");
    setWindowTitle("Input Assist");
    setFont(UiFont());
    setFixedSize(178, 191);

    // Created in tab order, so the focus chain follows the creation order.
    Edit1 = new TNumberEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(8, 8, 113, 20);
    Edit1->setAccessibleName("入力する係数");
    Edit1->setMaxLength(std::numeric_limits<int>::max());

    const auto makeButton = [this](const char* name, const char* caption, QRect bounds) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(name);
        button->setGeometry(bounds);
        // Like a Windows button, a clicked button takes the focus, so Enter repeats it.
        button->setFocusPolicy(Qt::StrongFocus);
        return button;
    };
    const auto makeKey = [&](const char* name, const char* caption, QRect bounds,
                             bool bold = false) {
        QPushButton* key = makeButton(name, caption, bounds);
        key->setFont(KeyFont(bold));
        connect(key, &QPushButton::clicked, this,
                [this, key] { guard_.Run([&] { B7Click(key); }); });
        return key;
    };

    B7 = makeKey("B7", "7", QRect(8, 32, 33, 33));
    B8 = makeKey("B8", "8", QRect(48, 32, 33, 33));
    B9 = makeKey("B9", "9", QRect(88, 32, 33, 33));
    B4 = makeKey("B4", "4", QRect(8, 72, 33, 33));
    B5 = makeKey("B5", "5", QRect(48, 72, 33, 33));
    B6 = makeKey("B6", "6", QRect(88, 72, 33, 33));
    B1 = makeKey("B1", "1", QRect(8, 112, 33, 33));
    B2 = makeKey("B2", "2", QRect(48, 112, 33, 33));
    B3 = makeKey("B3", "3", QRect(88, 112, 33, 33));
    B0 = makeKey("B0", "0", QRect(8, 152, 73, 33));
    Button10 = makeKey("Button10", ".", QRect(88, 152, 33, 33), true);
    Button1 = makeButton("Button1", "決定", QRect(136, 128, 33, 57));
    Button2 = makeButton("Button2", "中止", QRect(136, 88, 33, 33));
    Button3 = makeButton("Button3", "削除", QRect(136, 48, 33, 33));
    Button4 = makeKey("Button4", "-", QRect(136, 6, 33, 33), true);
    Button10->setAccessibleName("小数点");
    Button4->setAccessibleName("マイナス");

    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(Button2, &QPushButton::clicked, this, [this] { reject(); });
    connect(Button3, &QPushButton::clicked, this,
            [this] { guard_.Run([this] { Button3Click(); }); });
}

void TInputAssistDlg::B7Click(QObject* Sender)
{
    Edit1->setText(Edit1->text() + static_cast<QPushButton*>(Sender)->text());
}

void TInputAssistDlg::FormActivate() { Edit1->setText(QString()); }

void TInputAssistDlg::Button3Click() { Edit1->setText(QString()); }

int TInputAssistDlg::ShowModalOver(QWidget* mainWindow)
{
    over_ = mainWindow;
    return exec();
}

void TInputAssistDlg::reject() { done(mrCancel); }

void TInputAssistDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    placement_.Shown(*this, *event);
    FormActivate();
}

void InputAssistShow(bool inputAssistOn, TInputAssistDlg& dlg, QLineEdit& clickedBox,
                     QWidget* mainWindow)
{
    if (!inputAssistOn) return;
    if (dlg.ShowModalOver(mainWindow) == mrOk) clickedBox.setText(dlg.Edit1->text());
}

}  // namespace sorinda
