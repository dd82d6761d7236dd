#pragma once

#include "settings/dialog_form.h"
#include "settings/password_edit.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace sorinda {

class TColorBox;
class TCSpinEdit;
class TGroupBox;
template <class Value, class Control>
struct OptionControl;
enum class OptionPlace;

// The options dialog: colours and widths of the picture, start-up and input
// options, and the administrator panel. Filled and read by the options command.
class TOptFrm : public TDialogForm {
    Q_OBJECT
public:
    explicit TOptFrm(QWidget* parent = nullptr);

    QPushButton* Button1;
    QPushButton* Button2;
    TGroupBox* GroupBox1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    TColorBox* ColorBox1;
    TColorBox* ColorBox2;
    TColorBox* ColorBox3;
    TColorBox* ColorBox4;
    QLabel* Label8;
    TColorBox* ColorBox5;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QFrame* Bevel1;
    QFrame* Bevel2;
    QFrame* Kanri;
    TPasswordEdit* KanriPass;
    QCheckBox* CheckKanri;
    QLabel* Label9;
    TCSpinEdit* CSpinEdit1;
    QLabel* Label10;
    TCSpinEdit* CSpinEdit2;
    QLabel* Label11;
    TCSpinEdit* CSpinEdit3;
    QLabel* Label12;
    TCSpinEdit* CSpinEdit4;
    QLabel* Label13;
    QLabel* Label14;
    QCheckBox* CheckAssist;

private:
    QWidget* Container(OptionPlace place);
    // Makes an option's control and its labels from its row of OptionControls.
    template <class Value, class Control>
    void Build(const OptionControl<Value, Control>& row);
};

}  // namespace sorinda
