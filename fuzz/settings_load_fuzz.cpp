// Arbitrary bytes as the settings file, up to a little above the size bound
// (see Expand): LoadSettings gives the values that the reading rules give, or
// stops at the first colour that is not one with EConvertError, the fields from
// that one on keeping what they held; a file too large or in UTF-16 is a read
// error that names it and why, and no field is touched.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "check.h"
#include "core/base/errors.h"
#include "core/settings/setting_table.h"
#include "core/settings/settings.h"
#include "reference.h"
#include "support/overloaded.h"
#include "temp_file.h"

namespace {

using sorinda::TSettings;
using sorinda::fuzz::Check;
using sorinda::test::Overloaded;

const sorinda::fuzz::TempSettingsFile file;

// Values no load can give by chance, so a field left alone is seen.
TSettings Untouched()
{
    TSettings s;
    for (const sorinda::SettingEntry& entry : sorinda::SettingTable)
        std::visit(
            Overloaded{
                [&](const sorinda::ColorSetting& kind) { s.*kind.member = 0x5A5A5A5A; },
                [&](const sorinda::WidthSetting& kind) { s.*kind.member = -777; },
                [&](const sorinda::FlagSetting& kind) { s.*kind.member = true; },
                [&](const sorinda::CredentialSetting& kind) { s.*kind.member = "untouched\n"; },
            },
            entry.kind);
    return s;
}

// An integer key's value by the number rule, or its missing-key value.
std::int32_t ExpectedInteger(const std::optional<std::string>& text, std::int32_t missing)
{
    if (!text) return missing;
    return sorinda::fuzz::NumberRule(*text).value_or(missing);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes =
        sorinda::fuzz::Expand(std::string_view(reinterpret_cast<const char*>(data), size));
    file.Write(bytes);

    if (const std::optional<std::string> refusal = sorinda::fuzz::ReadRefusal(bytes)) {
        TSettings loaded = Untouched();
        try {
            sorinda::LoadSettings(loaded, file.Path());
            Check(false, "a file too large or in UTF-16 is not read");
        } catch (const sorinda::EIniReadError& error) {
            Check(error.what() == file.Path() + " を読み込めません (" + *refusal + ")",
                  "the read error names the file and why");
        }
        Check(loaded == Untouched(), "a file that is not read stores nothing");
        return 0;
    }
    const std::vector<std::string> lines = sorinda::fuzz::SplitLines(bytes).lines;

    // The values the reading rules give, up to the first colour that cannot be
    // converted; the fields from that one on keep what they held.
    TSettings expected = Untouched();
    std::optional<std::string> badColour;
    for (const sorinda::SettingEntry& entry : sorinda::SettingTable) {
        const std::optional<std::string> text =
            sorinda::fuzz::ValueOf(lines, entry.section, entry.key);
        std::visit(Overloaded{
                       [&](const sorinda::ColorSetting& kind) {
                           try {
                               expected.*kind.member =
                                   sorinda::ColorFromText(text.value_or(kind.missing));
                           } catch (const sorinda::EConvertError& error) {
                               badColour = error.what();
                           }
                       },
                       [&](const sorinda::WidthSetting& kind) {
                           expected.*kind.member = ExpectedInteger(text, kind.missing);
                       },
                       [&](const sorinda::FlagSetting& kind) {
                           expected.*kind.member = ExpectedInteger(text, kind.missing) != 0;
                       },
                       [&](const sorinda::CredentialSetting& kind) {
                           expected.*kind.member = text.value_or(kind.missing);
                       },
                   },
                   entry.kind);
        if (badColour) break;
    }

    TSettings loaded = Untouched();
    try {
        sorinda::LoadSettings(loaded, file.Path());
        Check(!badColour, "a colour that is not one stops the load");
    } catch (const sorinda::EConvertError& error) {
        Check(badColour && *badColour == error.what(), "the load stops at the first bad colour");
    }
    for (const sorinda::SettingEntry& entry : sorinda::SettingTable)
        std::visit(Overloaded{
                       [&](const sorinda::ColorSetting& kind) {
                           Check(loaded.*kind.member == expected.*kind.member,
                                 "colours as read, or untouched from the bad one on");
                       },
                       [&](const sorinda::WidthSetting& kind) {
                           Check(loaded.*kind.member == expected.*kind.member, "widths as read");
                       },
                       [&](const sorinda::FlagSetting& kind) {
                           Check(loaded.*kind.member == expected.*kind.member, "flags as read");
                       },
                       [&](const sorinda::CredentialSetting& kind) {
                           Check(loaded.*kind.member == expected.*kind.member,
                                 "credential as read");
                       },
                   },
                   entry.kind);
    return 0;
}
