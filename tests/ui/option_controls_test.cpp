// The options dialog is filled and read through one pair of member and control
// for each entry of the settings table, so a new setting without a control
// fails here.
#include "settings/option_controls.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>
#include <set>
#include <type_traits>
#include <variant>

#include "core/settings/setting_table.h"
#include "settings/color_box.h"
#include "settings/spin_edit.h"
#include "support/settings_builders.h"

namespace sorinda {
namespace {

// Tells whether a table entry and a control pair name the same TSettings member. visit has to
// compile for every combination of the two variants' types, and if constexpr drops the comparison
// where the member pointer types differ, as it may not compile there; such a pair counts as no
// match.
bool SameMember(const SettingEntry& entry, const OptionControlPair& pair)
{
    return std::visit(
        [](const auto& kind, const auto& control) {
            if constexpr (std::is_same_v<decltype(kind.member), decltype(control.member)>)
                return kind.member == control.member;
            else
                return false;
        },
        entry.kind, pair);
}

// The first argument is taken by value, so the caller's settings stay as they were and a copy with
// one field replaced comes back.
TSettings WithField(TSettings to, const SettingEntry& entry, const TSettings& from)
{
    std::visit([&](const auto& kind) { to.*kind.member = from.*kind.member; }, entry.kind);
    return to;
}

// The settings the dialog shows, one line a setting, the credential apart.
std::string Shown(const TSettings& settings)
{
    // ReadOptions leaves the credential empty in the values, so comparing it would fail for any
    // stored one.
    std::string shown;
    for (const SettingEntry& entry : SettingTable)
        if (!std::holds_alternative<CredentialSetting>(entry.kind))
            shown += std::string(entry.key) + "=" + SettingText(entry, settings) + "\n";
    return shown;
}

std::string ReadBack(const TOptFrm& opt)
{
    ConfirmedOptions confirmed;
    ReadOptions(opt, confirmed);
    return Shown(confirmed.values);
}

TEST(OptionControlsTest, EverySettingHasExactlyOneControl)
{
    for (const SettingEntry& entry : SettingTable) {
        SCOPED_TRACE(std::string(entry.section) + "/" + entry.key);
        int pairs = 0;
        // SameMember adds 0 or 1. Exactly one match per entry and equal table sizes together rule
        // out a pair without a setting.
        for (const OptionControlPair& pair : OptionControls) pairs += SameMember(entry, pair);
        EXPECT_EQ(pairs, 1);
    }
    EXPECT_EQ(std::size(OptionControls), std::size(SettingTable)) << "a control of no setting";
}

TEST(OptionControlsTest, EachSettingHasAControlOfItsOwnInTheDialog)
{
    TOptFrm opt;
    // A set drops repeats, so a size equal to the table's means no control serves two settings.
    std::set<const QWidget*> controls;
    for (const OptionControlPair& pair : OptionControls) {
        const QWidget* control =
            std::visit([&](const auto& p) -> const QWidget* { return opt.*p.control; }, pair);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->window(), &opt);
        controls.insert(control);
    }
    EXPECT_EQ(controls.size(), std::size(OptionControls));
}

// One setting changed at a time reads back in its own field only, so two
// controls that swapped their settings are seen.
TEST(OptionControlsTest, EachSettingFilledReadsBackFromItsOwnControl)
{
    TOptFrm opt;
    const TSettings base = DefaultSettings();
    const TSettings other = test::EveryFieldDiffers(base);
    FillOptions(other, opt);
    EXPECT_EQ(ReadBack(opt), Shown(other));
    for (const SettingEntry& entry : SettingTable) {
        SCOPED_TRACE(entry.key);
        const TSettings one = WithField(base, entry, other);
        // The same dialog is filled again and again, so a field that FillOptions failed to write
        // would still show the previous round's value.
        FillOptions(one, opt);
        EXPECT_EQ(ReadBack(opt), Shown(one));
    }
}

TEST(OptionControlsTest, ThePasswordBoxOpensEmptyAndGivesTheNewPassword)
{
    TOptFrm opt;
    // Text typed before the fill shows that FillOptions clears the box and does not merely leave
    // it empty; the stored credential must not appear in it either.
    QTest::keyClicks(opt.KanriPass, "Old1");
    TSettings settings = DefaultSettings();
    settings.KanriPass = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA";
    FillOptions(settings, opt);
    EXPECT_TRUE(opt.KanriPass->text().isEmpty());
    QTest::keyClicks(opt.KanriPass, "Neu9");
    opt.CheckBox2->setChecked(true);
    ConfirmedOptions confirmed;
    ReadOptions(opt, confirmed);
    EXPECT_EQ(confirmed.newPassword, "Neu9");
    EXPECT_TRUE(confirmed.values.KanriPass.empty()) << "the credential is not the dialog's";
    EXPECT_TRUE(confirmed.resetToDefaults);
}

}  // namespace
}  // namespace sorinda
