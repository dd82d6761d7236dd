// The shared settings builders and printer keep their promises for every entry
// of the settings table, so a new setting cannot slip past them.
#include "support/settings_builders.h"

#include <gtest/gtest.h>

#include <set>
#include <variant>

#include "core/settings/setting_table.h"

namespace sorinda {
namespace {

using test::Describe;
using test::EveryFieldDiffers;

// `to` with the entry's member taken from `from`.
TSettings WithField(TSettings to, const SettingEntry& entry, const TSettings& from)
{
    // Each alternative of the kind variant carries a pointer to a member of its own type, so the
    // generic lambda is compiled once per kind and copies a colour, width, flag or text alike.
    std::visit([&](const auto& kind) { to.*kind.member = from.*kind.member; }, entry.kind);
    return to;
}

TEST(SettingsBuildersTest, EveryFieldDiffersFromTheRecordItStartsFrom)
{
    TSettings odd = DefaultSettings();
    odd.ColorGBack = 0x00112131;
    odd.SizeGLine1 = 2;
    odd.SizePlotLine = -4;
    odd.KanriPass = "changed";
    // The last record is itself a result of EveryFieldDiffers, so the builder must move away from
    // its own output too; odd brings in a width of -4, outside the range checked below.
    for (const TSettings& from :
         {TSettings{}, DefaultSettings(), odd, EveryFieldDiffers(DefaultSettings())}) {
        SCOPED_TRACE(Describe(from));
        const TSettings built = EveryFieldDiffers(from);
        std::set<TColor> colours;
        std::size_t colourFields = 0;
        for (const SettingEntry& entry : SettingTable) {
            SCOPED_TRACE(entry.key);
            EXPECT_NE(SettingText(entry, built), SettingText(entry, from));
            if (const auto* colour = std::get_if<ColorSetting>(&entry.kind)) {
                colours.insert(built.*colour->member);
                ++colourFields;
            }
            if (const auto* width = std::get_if<WidthSetting>(&entry.kind)) {
                EXPECT_GE(built.*width->member, 1);
                EXPECT_LE(built.*width->member, 5);
            }
        }
        // The set drops repeats, so the sizes agree just when no two colour fields share a value.
        // With shared values, a test could miss two colour fields being swapped.
        EXPECT_EQ(colours.size(), colourFields) << "two colour fields share a value";
    }
}

// Any one field that differs shows in the description, under its own key.
TEST(SettingsBuildersTest, DescribeShowsEveryFieldUnderItsKey)
{
    const TSettings base = DefaultSettings();
    const TSettings other = EveryFieldDiffers(base);
    const std::string described = Describe(base);
    for (const SettingEntry& entry : SettingTable) {
        SCOPED_TRACE(entry.key);
        const std::string line = "[" + std::string(entry.section) + "] " + entry.key + "=" +
                                 SettingText(entry, base) + "\n";
        EXPECT_NE(described.find(line), std::string::npos) << described;
        // The copy differs from base in this one field, so equal descriptions would mean that
        // Describe leaves the field out.
        EXPECT_NE(Describe(WithField(base, entry, other)), described);
    }
}

TEST(SettingsBuildersTest, DescribeEscapesBytesAndCutsLongTexts)
{
    TSettings s = DefaultSettings();
    // Three bytes plus 100 letters make 103. The text is cut after 40 bytes, the three escaped
    // ones and 37 letters, and the backslash itself appears as \x5C.
    s.KanriPass = "\x83\x5C\\" + std::string(100, 'k');
    const std::string described = Describe(s);
    EXPECT_NE(
        described.find("KanriPass=\\x83\\x5C\\x5C" + std::string(37, 'k') + "... (103 bytes)\n"),
        std::string::npos)
        << described;
}

}  // namespace
}  // namespace sorinda
