#pragma once

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <string>
#include <variant>

#include "core/base/tcolor.h"
#include "core/settings/options_command.h"
#include "settings/options_dialog.h"

namespace sorinda {

class TColorBox;
class TCSpinEdit;

// Where an option's control stands: in the dialog itself, in the colours' and
// widths' group box, or in the administrator panel.
enum class OptionPlace { Dialog, Colours, Administrator };

// A label beside an option's control, sized to its text: the caption before it,
// which screen readers name the control by when `tied`, or the unit after it.
struct OptionLabel {
    QLabel* TOptFrm::*member = nullptr;
    const char* name = nullptr;
    QPoint at;
    const char* text = "";
    bool tied = false;
};

// A setting's member and the options dialog's control that shows it, of the
// control's kind, with all the dialog builds it from: the control's name, place and
// bounds, a check box's caption, the name screen readers say when no caption or tied
// label names it, its place in the tab order, and its labels.
template <class Value, class Control>
struct OptionControl {
    Value TSettings::*member;
    Control* TOptFrm::*control;
    const char* name;
    OptionPlace place;
    QRect bounds;
    const char* caption;
    const char* spokenName;
    int tab;
    OptionLabel label = {};
    OptionLabel unit = {};
};

// The kinds of control an option has.
using ColourOption = OptionControl<TColor, TColorBox>;
using WidthOption = OptionControl<std::int32_t, TCSpinEdit>;
using FlagOption = OptionControl<bool, QCheckBox>;
using PasswordOption = OptionControl<std::string, TPasswordEdit>;
using OptionControlPair = std::variant<ColourOption, WidthOption, FlagOption, PasswordOption>;

// The tab order's places of the dialog's own controls around the options'.
namespace OptionTab {
constexpr int SetButton = 0;
constexpr int CancelButton = 1;
constexpr int ResetBox = 12;
}  // namespace OptionTab

// Each entry of the settings table with its control; the order is the table's. The
// width fields' rows are labelled by the colour lists' captions only, so their spoken
// names say in words what each one sets.
inline constexpr OptionControlPair OptionControls[] = {
    ColourOption{&TSettings::ColorGBack,
                 &TOptFrm::ColorBox1,
                 "ColorBox1",
                 OptionPlace::Colours,
                 {80, 16, 105, 22},
                 nullptr,
                 "グラフ背景の色",
                 2,
                 {&TOptFrm::Label4, "Label4", {16, 24}, "グラフ背景", true}},
    ColourOption{&TSettings::ColorGLine1,
                 &TOptFrm::ColorBox2,
                 "ColorBox2",
                 OptionPlace::Colours,
                 {80, 40, 105, 22},
                 nullptr,
                 "方眼の線１の色",
                 3,
                 {&TOptFrm::Label5, "Label5", {16, 48}, "方眼の線１", true}},
    ColourOption{&TSettings::ColorGLine2,
                 &TOptFrm::ColorBox3,
                 "ColorBox3",
                 OptionPlace::Colours,
                 {80, 64, 105, 22},
                 nullptr,
                 "方眼の線２の色",
                 4,
                 {&TOptFrm::Label6, "Label6", {16, 72}, "方眼の線２", true}},
    ColourOption{&TSettings::ColorGXYLine,
                 &TOptFrm::ColorBox4,
                 "ColorBox4",
                 OptionPlace::Colours,
                 {80, 88, 105, 22},
                 nullptr,
                 "座標軸の色",
                 5,
                 {&TOptFrm::Label7, "Label7", {16, 96}, "座　標　軸", true}},
    ColourOption{&TSettings::ColorGMem,
                 &TOptFrm::ColorBox5,
                 "ColorBox5",
                 OptionPlace::Colours,
                 {80, 112, 105, 22},
                 nullptr,
                 "目盛り数字の色",
                 6,
                 {&TOptFrm::Label8, "Label8", {16, 120}, "目盛り数字", true}},
    WidthOption{&TSettings::SizeGLine1,
                &TOptFrm::CSpinEdit1,
                "CSpinEdit1",
                OptionPlace::Colours,
                {192, 40, 33, 21},
                nullptr,
                "方眼の線１の太さ",
                7,
                {},
                {&TOptFrm::Label10, "Label10", {228, 45}, "dot"}},
    WidthOption{&TSettings::SizeGLine2,
                &TOptFrm::CSpinEdit2,
                "CSpinEdit2",
                OptionPlace::Colours,
                {192, 64, 33, 21},
                nullptr,
                "方眼の線２の太さ",
                8,
                {},
                {&TOptFrm::Label11, "Label11", {228, 69}, "dot"}},
    WidthOption{&TSettings::SizeGXYLine,
                &TOptFrm::CSpinEdit3,
                "CSpinEdit3",
                OptionPlace::Colours,
                {192, 88, 33, 21},
                nullptr,
                "座標軸の太さ",
                9,
                {},
                {&TOptFrm::Label12, "Label12", {228, 93}, "dot"}},
    WidthOption{&TSettings::SizePlotLine,
                &TOptFrm::CSpinEdit4,
                "CSpinEdit4",
                OptionPlace::Colours,
                {192, 135, 33, 21},
                nullptr,
                "グラフを描く線の太さ",
                10,
                {&TOptFrm::Label14, "Label14", {16, 144}, "グラフを描く線の太さ", true},
                {&TOptFrm::Label13, "Label13", {228, 141}, "dot"}},
    FlagOption{&TSettings::WinMax,
               &TOptFrm::CheckBox1,
               "CheckBox1",
               OptionPlace::Dialog,
               {288, 16, 169, 25},
               "起動時にウインドウを最大化",
               nullptr,
               11},
    FlagOption{&TSettings::InputAssist,
               &TOptFrm::CheckAssist,
               "CheckAssist",
               OptionPlace::Dialog,
               {288, 40, 161, 17},
               "入力アシストを使う",
               nullptr,
               15},
    FlagOption{&TSettings::isKanriPass,
               &TOptFrm::CheckKanri,
               "CheckKanri",
               OptionPlace::Administrator,
               {8, 8, 169, 17},
               "管理者パスワードを使用する",
               nullptr,
               14},
    // The box takes a new password and never shows the credential.
    PasswordOption{&TSettings::KanriPass,
                   &TOptFrm::KanriPass,
                   "KanriPass",
                   OptionPlace::Administrator,
                   {64, 28, 105, 20},
                   nullptr,
                   "新しい管理者パスワード",
                   13,
                   {&TOptFrm::Label9, "Label9", {8, 32}, "パスワード"}},
};

// Shows `settings` in the dialog's controls, the password box empty.
void FillOptions(const TSettings& settings, TOptFrm& opt);
// What the dialog's controls hold; the password box's text is the new password.
void ReadOptions(const TOptFrm& opt, ConfirmedOptions& confirmed);

}  // namespace sorinda
