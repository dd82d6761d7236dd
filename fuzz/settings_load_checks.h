#pragma once

// The settings file's bytes against LoadSettings: it gives the values that the
// reading rules give, or stops at the first colour that is not one with
// EConvertError, the fields from that one on keeping what they held; a file too
// large or in UTF-16 is a read error that names it and why, and no field is
// touched.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "check.h"
#include "core/base/errors.h"
#include "core/settings/setting_table.h"
#include "core/settings/settings.h"
#include "reference.h"
#include "support/overloaded.h"
#include "temp_file.h"

namespace sorinda::fuzz {

// Values no load can give by chance, so a field left alone is seen.
inline TSettings Untouched()
{
    TSettings s;
    for (const SettingEntry& entry : SettingTable)
        std::visit(test::Overloaded{
                       [&](const ColorSetting& kind) { s.*kind.member = 0x5A5A5A5A; },
                       [&](const WidthSetting& kind) { s.*kind.member = -777; },
                       [&](const FlagSetting& kind) { s.*kind.member = true; },
                       [&](const CredentialSetting& kind) { s.*kind.member = "untouched\n"; },
                   },
                   entry.kind);
    return s;
}

// An integer key's value by the number rule, or its missing-key value.
inline std::int32_t ExpectedInteger(const std::optional<std::string>& text, std::int32_t missing)
{
    if (!text) return missing;
    return NumberRule(*text).value_or(missing);
}

inline void CheckLoad(const TempSettingsFile& file, const std::string& bytes)
{
    using test::Overloaded;
    file.Write(bytes);

    if (const std::optional<std::string> refusal = ReadRefusal(bytes)) {
        TSettings loaded = Untouched();
        try {
            LoadSettings(loaded, file.Path());
            Check(false, "a file too large or in UTF-16 is not read");
        } catch (const EIniReadError& error) {
            Check(error.what() == file.Path() + " を読み込めません (" + *refusal + ")",
                  "the read error names the file and why");
        }
        Check(loaded == Untouched(), "a file that is not read stores nothing");
        return;
    }
    const std::vector<std::string> lines = SplitLines(bytes).lines;

    // The values the reading rules give, up to the first colour that cannot be
    // converted; the fields from that one on keep what they held.
    TSettings expected = Untouched();
    std::optional<std::string> badColour;
    for (const SettingEntry& entry : SettingTable) {
        const std::optional<std::string> text = ValueOf(lines, entry.section, entry.key);
        std::visit(Overloaded{
                       [&](const ColorSetting& kind) {
                           try {
                               expected.*kind.member = ColorFromText(text.value_or(kind.missing));
                           } catch (const EConvertError& error) {
                               badColour = error.what();
                           }
                       },
                       [&](const WidthSetting& kind) {
                           expected.*kind.member = ExpectedInteger(text, kind.missing);
                       },
                       [&](const FlagSetting& kind) {
                           expected.*kind.member = ExpectedInteger(text, kind.missing) != 0;
                       },
                       [&](const CredentialSetting& kind) {
                           expected.*kind.member = text.value_or(kind.missing);
                       },
                   },
                   entry.kind);
        if (badColour) break;
    }

    TSettings loaded = Untouched();
    try {
        LoadSettings(loaded, file.Path());
        Check(!badColour, "a colour that is not one stops the load");
    } catch (const EConvertError& error) {
        Check(badColour && *badColour == error.what(), "the load stops at the first bad colour");
    }
    for (const SettingEntry& entry : SettingTable)
        std::visit(Overloaded{
                       [&](const ColorSetting& kind) {
                           Check(loaded.*kind.member == expected.*kind.member,
                                 "colours as read, or untouched from the bad one on");
                       },
                       [&](const WidthSetting& kind) {
                           Check(loaded.*kind.member == expected.*kind.member, "widths as read");
                       },
                       [&](const FlagSetting& kind) {
                           Check(loaded.*kind.member == expected.*kind.member, "flags as read");
                       },
                       [&](const CredentialSetting& kind) {
                           Check(loaded.*kind.member == expected.*kind.member,
                                 "credential as read");
                       },
                   },
                   entry.kind);
}

}  // namespace sorinda::fuzz
