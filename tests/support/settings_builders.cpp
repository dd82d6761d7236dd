/*
 * Renders a settings record as text and builds a second record that differs from it, for use in
 * tests. Both walk the settings table, so an added entry is covered without a change here, while a
 * new kind needs a case in the visit.
 */
#include "support/settings_builders.h"

#include <cstdio>
#include <string_view>
#include <variant>

#include "core/settings/setting_table.h"
#include "support/overloaded.h"

namespace sorinda::test {

namespace {

std::string Printable(std::string_view text)
{
    constexpr std::size_t Shown = 40;
    std::string out;
    // substr stops at the end of a shorter text. A backslash is escaped too, as \x5C, so that it
    // can't pass for the start of an escape.
    for (const char c : text.substr(0, Shown)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '\\') {
            out += c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        }
    }
    if (text.size() > Shown) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace

std::string Describe(const TSettings& settings)
{
    std::string out;
    for (const SettingEntry& entry : SettingTable)
        out += "[" + std::string(entry.section) + "] " + entry.key + "=" +
               Printable(SettingText(entry, settings)) + "\n";
    return out;
}

TSettings EveryFieldDiffers(const TSettings& from)
{
    TSettings s = from;
    TColor colour = 0x00102030;
    std::int32_t width = 1;
    for (const SettingEntry& entry : SettingTable)
        std::visit(Overloaded{
                       [&](const ColorSetting& kind) {
                           // Each channel rises by one: the first colour is 0x00112131, or
                           // 0x00122232 if the source holds that already.
                           colour += 0x00010101;
                           if (colour == from.*kind.member) colour += 0x00010101;
                           s.*kind.member = colour;
                       },
                       [&](const WidthSetting& kind) {
                           // Cycles 2, 3, 4, 5, 1; a source width of 2 in the first such field
                           // gives 3.
                           width = width % 5 + 1;
                           if (width == from.*kind.member) width = width % 5 + 1;
                           s.*kind.member = width;
                       },
                       [&](const FlagSetting& kind) { s.*kind.member = !(from.*kind.member); },
                       [&](const CredentialSetting& kind) {
                           s.*kind.member = from.*kind.member == "changed" ? "other" : "changed";
                       },
                   },
                   entry.kind);
    return s;
}

}  // namespace sorinda::test
