#include "settings/options_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/base/tcolor.h"
#include "settings/color_box.h"
#include "settings/option_controls.h"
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
QLabel* MakeLabel(QWidget* parent, const char* name, QPoint at, const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(name);
    label->move(at);
    label->adjustSize();
    return label;
}

}  // namespace

QWidget* TOptFrm::Container(OptionPlace place)
{
    switch (place) {
        case OptionPlace::Colours:
            return GroupBox1;
        case OptionPlace::Administrator:
            return Kanri;
        case OptionPlace::Dialog:
            break;
    }
    return this;
}

template <class Value, class Control>
void TOptFrm::Build(const OptionControl<Value, Control>& row)
{
    QWidget* parent = Container(row.place);
    const auto makeLabel = [parent, this](const OptionLabel& label) {
        if (label.member) this->*label.member = MakeLabel(parent, label.name, label.at, label.text);
    };
    makeLabel(row.label);
    Control* control = Make<Control>(parent, row.name, row.bounds);
    this->*row.control = control;
    if constexpr (std::is_same_v<Control, QCheckBox>)
        control->setText(QString::fromUtf8(row.caption));
    if (row.spokenName) control->setAccessibleName(QString::fromUtf8(row.spokenName));
    // Screen readers name a drop-down list by its current entry unless a label is tied to it.
    if (row.label.tied) (this->*row.label.member)->setBuddy(control);
    makeLabel(row.unit);
}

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
    Label1 = MakeLabel(this, "Label1", {288, 192}, "Sorinda");
    SetFontColor(Label1, clMaroon);
    Label2 = MakeLabel(this, "Label2", {288, 208}, "Ver." SORINDA_VERSION);
    SetFontColor(Label2, clMaroon);
    // Starts with an ideographic space: the version text runs past 328 in the substitute face.
    // Short enough to end inside Bevel1, and only characters of the dialog's code page.
    Label3 = MakeLabel(this, "Label3", {328, 208}, "　(C) Sorinda 開発者");
    SetFontColor(Label3, clTeal);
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

    for (const OptionControlPair& option : OptionControls)
        std::visit([this](const auto& row) { Build(row); }, option);
    SetFontColor(Label9, clFuchsia);
    QPalette passPalette = KanriPass->palette();
    passPalette.setColor(QPalette::Base, ToQColor(clInactiveCaptionText));
    KanriPass->setPalette(passPalette);

    // Tab order: the dialog's controls, entering each container in its own order.
    std::vector<std::pair<int, QWidget*>> order = {{OptionTab::SetButton, Button1},
                                                   {OptionTab::CancelButton, Button2},
                                                   {OptionTab::ResetBox, CheckBox2}};
    for (const OptionControlPair& option : OptionControls) {
        std::visit([&](const auto& row) { order.emplace_back(row.tab, this->*row.control); },
                   option);
    }
    std::ranges::sort(order, {}, &std::pair<int, QWidget*>::first);
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1].second, order[i].second);
}

}  // namespace sorinda
