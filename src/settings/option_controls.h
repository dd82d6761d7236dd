#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "core/base/tcolor.h"
#include "core/settings/options_command.h"
#include "settings/options_dialog.h"

namespace sorinda {

class TColorBox;
class TCSpinEdit;

// A setting's member and the options dialog's control that shows it.
template <class Value, class Control>
struct OptionControl {
    Value TSettings::*member;
    Control* TOptFrm::*control;
};

using OptionControlPair =
    std::variant<OptionControl<TColor, TColorBox>, OptionControl<std::int32_t, TCSpinEdit>,
                 OptionControl<bool, QCheckBox>, OptionControl<std::string, TPasswordEdit>>;

// Each entry of the settings table with its control; the order is the table's.
inline constexpr OptionControlPair OptionControls[] = {
    OptionControl<TColor, TColorBox>{&TSettings::ColorGBack, &TOptFrm::ColorBox1},
    OptionControl<TColor, TColorBox>{&TSettings::ColorGLine1, &TOptFrm::ColorBox2},
    OptionControl<TColor, TColorBox>{&TSettings::ColorGLine2, &TOptFrm::ColorBox3},
    OptionControl<TColor, TColorBox>{&TSettings::ColorGXYLine, &TOptFrm::ColorBox4},
    OptionControl<TColor, TColorBox>{&TSettings::ColorGMem, &TOptFrm::ColorBox5},
    OptionControl<std::int32_t, TCSpinEdit>{&TSettings::SizeGLine1, &TOptFrm::CSpinEdit1},
    OptionControl<std::int32_t, TCSpinEdit>{&TSettings::SizeGLine2, &TOptFrm::CSpinEdit2},
    OptionControl<std::int32_t, TCSpinEdit>{&TSettings::SizeGXYLine, &TOptFrm::CSpinEdit3},
    OptionControl<std::int32_t, TCSpinEdit>{&TSettings::SizePlotLine, &TOptFrm::CSpinEdit4},
    OptionControl<bool, QCheckBox>{&TSettings::WinMax, &TOptFrm::CheckBox1},
    OptionControl<bool, QCheckBox>{&TSettings::InputAssist, &TOptFrm::CheckAssist},
    OptionControl<bool, QCheckBox>{&TSettings::isKanriPass, &TOptFrm::CheckKanri},
    // The box takes a new password and never shows the credential.
    OptionControl<std::string, TPasswordEdit>{&TSettings::KanriPass, &TOptFrm::KanriPass},
};

// Shows `settings` in the dialog's controls, the password box empty.
void FillOptions(const TSettings& settings, TOptFrm& opt);
// What the dialog's controls hold; the password box's text is the new password.
void ReadOptions(const TOptFrm& opt, ConfirmedOptions& confirmed);

}  // namespace sorinda
