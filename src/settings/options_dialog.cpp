#include "settings/options_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <utility>

#include "core/base/tcolor.h"
#include "settings/color_box.h"
#include "settings/spin_edit.h"
#include "toolkit/dialogs.h"
#include "toolkit/group_box.h"
#include "toolkit/system_colors.h"

namespace sorinda {

namespace {

void SetFontColor(QWidget* widget, TColor color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, ToQColor(color));
    widget->setPalette(palette);
}

template <class Widget, class... Args>
Widget* Make(QWidget* parent, const char* name, QRect bounds, Args&&... args)
{
    auto* widget = new Widget(std::forward<Args>(args)..., parent);
    widget->setObjectName(name);
    widget->setGeometry(bounds);
    return widget;
}

// A label sizes itself to its text, as the dialog's labels do.
QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(name);
    label->move(left, top);
    label->adjustSize();
    return label;
}

}  // namespace

TOptFrm::TOptFrm(QWidget* parent)
    : TDialogForm(parent, "オプション設定", QSize(469, 232), [](QSize) { return QPoint(465, 293); })
{
    setObjectName("OptFrm");

    Button1 = Make<QPushButton>(this, "Button1", {32, 192, 121, 33}, "設定する");
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { done(mrOk); });
    Button2 = Make<QPushButton>(this, "Button2", {160, 192, 105, 33}, "キャンセル");
    connect(Button2, &QPushButton::clicked, this, [this] { done(mrCancel); });

    GroupBox1 = Make<TGroupBox>(this, "GroupBox1", {16, 16, 257, 169}, "色/太さの設定");
    SetFontColor(GroupBox1, clBlack);
    Label1 = MakeLabel(this, "Label1", 288, 192, "Sorinda");
    SetFontColor(Label1, clMaroon);
    Label2 = MakeLabel(this, "Label2", 288, 208, "Ver." SORINDA_VERSION);
    SetFontColor(Label2, clMaroon);
    // Starts with an ideographic space: the version text runs past 328 in the substitute face.
    // Short enough to end inside Bevel1, and only characters of the dialog's code page.
    Label3 = MakeLabel(this, "Label3", 328, 208, "　(C) Sorinda 開発者");
    SetFontColor(Label3, clTeal);
    Label4 = MakeLabel(GroupBox1, "Label4", 16, 24, "グラフ背景");
    Label5 = MakeLabel(GroupBox1, "Label5", 16, 48, "方眼の線１");
    Label6 = MakeLabel(GroupBox1, "Label6", 16, 72, "方眼の線２");
    Label7 = MakeLabel(GroupBox1, "Label7", 16, 96, "座　標　軸");
    ColorBox1 = Make<TColorBox>(GroupBox1, "ColorBox1", {80, 16, 105, 22});
    ColorBox2 = Make<TColorBox>(GroupBox1, "ColorBox2", {80, 40, 105, 22});
    ColorBox3 = Make<TColorBox>(GroupBox1, "ColorBox3", {80, 64, 105, 22});
    ColorBox4 = Make<TColorBox>(GroupBox1, "ColorBox4", {80, 88, 105, 22});
    Label8 = MakeLabel(GroupBox1, "Label8", 16, 120, "目盛り数字");
    ColorBox5 = Make<TColorBox>(GroupBox1, "ColorBox5", {80, 112, 105, 22});

    CheckBox1 =
        Make<QCheckBox>(this, "CheckBox1", {288, 16, 169, 25}, "起動時にウインドウを最大化");
    CheckBox2 = Make<QCheckBox>(this, "CheckBox2", {288, 144, 161, 25}, "すべてデフォルトに戻す");
    SetFontColor(CheckBox2, clRed);

    Bevel1 = Make<QFrame>(this, "Bevel1", {280, 184, 182, 41});
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->lower();
    Bevel2 = Make<QFrame>(this, "Bevel2", {280, 136, 177, 3});
    Bevel2->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    Kanri = Make<QFrame>(this, "Kanri", {280, 72, 180, 57});
    Kanri->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Kanri->setLineWidth(2);
    KanriPass = Make<TPasswordEdit>(Kanri, "KanriPass", {64, 28, 105, 20});
    QPalette passPalette = KanriPass->palette();
    passPalette.setColor(QPalette::Base, ToQColor(clInactiveCaptionText));
    KanriPass->setPalette(passPalette);
    CheckKanri =
        Make<QCheckBox>(Kanri, "CheckKanri", {8, 8, 169, 17}, "管理者パスワードを使用する");
    Label9 = MakeLabel(Kanri, "Label9", 8, 32, "パスワード");
    SetFontColor(Label9, clFuchsia);

    CSpinEdit1 = Make<TCSpinEdit>(GroupBox1, "CSpinEdit1", {192, 40, 33, 21});
    Label10 = MakeLabel(GroupBox1, "Label10", 228, 45, "dot");
    CSpinEdit2 = Make<TCSpinEdit>(GroupBox1, "CSpinEdit2", {192, 64, 33, 21});
    Label11 = MakeLabel(GroupBox1, "Label11", 228, 69, "dot");
    CSpinEdit3 = Make<TCSpinEdit>(GroupBox1, "CSpinEdit3", {192, 88, 33, 21});
    Label12 = MakeLabel(GroupBox1, "Label12", 228, 93, "dot");
    CSpinEdit4 = Make<TCSpinEdit>(GroupBox1, "CSpinEdit4", {192, 135, 33, 21});
    Label13 = MakeLabel(GroupBox1, "Label13", 228, 141, "dot");
    Label14 = MakeLabel(GroupBox1, "Label14", 16, 144, "グラフを描く線の太さ");
    CheckAssist = Make<QCheckBox>(this, "CheckAssist", {288, 40, 161, 17}, "入力アシストを使う");

    // The fields' rows are labelled by position only; say in words what each one sets.
    const std::pair<QWidget*, const char*> spokenNames[] = {
        {ColorBox1, "グラフ背景の色"},        {ColorBox2, "方眼の線１の色"},
        {ColorBox3, "方眼の線２の色"},        {ColorBox4, "座標軸の色"},
        {ColorBox5, "目盛り数字の色"},        {CSpinEdit1, "方眼の線１の太さ"},
        {CSpinEdit2, "方眼の線２の太さ"},     {CSpinEdit3, "座標軸の太さ"},
        {CSpinEdit4, "グラフを描く線の太さ"}, {KanriPass, "新しい管理者パスワード"},
    };
    for (const auto& [widget, name] : spokenNames) widget->setAccessibleName(name);
    // Screen readers name a drop-down list by its current entry unless a label is tied to it.
    const std::pair<QLabel*, QWidget*> labelled[] = {
        {Label4, ColorBox1}, {Label5, ColorBox2}, {Label6, ColorBox3},
        {Label7, ColorBox4}, {Label8, ColorBox5}, {Label14, CSpinEdit4},
    };
    for (const auto& [label, control] : labelled) label->setBuddy(control);

    // Tab order: the dialog's controls, entering each container in its own order.
    QWidget* const order[] = {Button1,   Button2,    ColorBox1,  ColorBox2,  ColorBox3,  ColorBox4,
                              ColorBox5, CSpinEdit1, CSpinEdit2, CSpinEdit3, CSpinEdit4, CheckBox1,
                              CheckBox2, KanriPass,  CheckKanri, CheckAssist};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

}  // namespace sorinda
