#include "settings/option_controls.h"

#include <QCheckBox>

#include "settings/color_box.h"
#include "settings/spin_edit.h"

namespace sorinda {

namespace {

void Fill(const OptionControl<TColor, TColorBox>& pair, const TSettings& settings,
          const TOptFrm& opt)
{
    (opt.*pair.control)->SetSelected(settings.*pair.member);
}

void Fill(const OptionControl<std::int32_t, TCSpinEdit>& pair, const TSettings& settings,
          const TOptFrm& opt)
{
    (opt.*pair.control)->SetValue(settings.*pair.member);
}

void Fill(const OptionControl<bool, QCheckBox>& pair, const TSettings& settings, const TOptFrm& opt)
{
    (opt.*pair.control)->setChecked(settings.*pair.member);
}

void Fill(const OptionControl<std::string, TPasswordEdit>& pair, const TSettings&,
          const TOptFrm& opt)
{
    (opt.*pair.control)->Wipe();
}

void Read(const OptionControl<TColor, TColorBox>& pair, const TOptFrm& opt,
          ConfirmedOptions& confirmed)
{
    confirmed.values.*pair.member = (opt.*pair.control)->Selected();
}

void Read(const OptionControl<std::int32_t, TCSpinEdit>& pair, const TOptFrm& opt,
          ConfirmedOptions& confirmed)
{
    confirmed.values.*pair.member = (opt.*pair.control)->Value();
}

void Read(const OptionControl<bool, QCheckBox>& pair, const TOptFrm& opt,
          ConfirmedOptions& confirmed)
{
    confirmed.values.*pair.member = (opt.*pair.control)->isChecked();
}

void Read(const OptionControl<std::string, TPasswordEdit>& pair, const TOptFrm& opt,
          ConfirmedOptions& confirmed)
{
    (opt.*pair.control)->ReadInto(confirmed.newPassword);
}

}  // namespace

void FillOptions(const TSettings& settings, TOptFrm& opt)
{
    for (const OptionControlPair& pair : OptionControls)
        std::visit([&](const auto& p) { Fill(p, settings, opt); }, pair);
}

void ReadOptions(const TOptFrm& opt, ConfirmedOptions& confirmed)
{
    confirmed.resetToDefaults = opt.CheckBox2->isChecked();
    for (const OptionControlPair& pair : OptionControls)
        std::visit([&](const auto& p) { Read(p, opt, confirmed); }, pair);
}

}  // namespace sorinda
