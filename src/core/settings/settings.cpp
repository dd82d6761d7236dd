#include "core/settings/settings.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <variant>

#include "core/base/ascii.h"
#include "core/base/cp932.h"
#include "core/base/errors.h"
#include "core/base/ini.h"
#include "core/settings/setting_table.h"

namespace sorinda {

TSettings Settings;

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A whole text as a 32-bit integer: leading spaces, then a signed decimal
// number or hexadecimal digits after "$", "x", "X", "0x" or "0X".
std::optional<std::int32_t> ParseInteger(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    std::size_t prefix = 0;
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X'))
        prefix = 1;
    else if (text.starts_with("0x") || text.starts_with("0X"))
        prefix = 2;

    if (prefix != 0) {
        text.remove_prefix(prefix);
        if (text.empty()) return std::nullopt;
        std::uint64_t value = 0;
        for (char c : text) {
            const int digit = HexDigit(c);
            if (digit < 0) return std::nullopt;
            value = value * 16 + static_cast<unsigned>(digit);
            if (value > 0xFFFFFFFFu) return std::nullopt;
        }
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    bool negative = false;
    if (text.starts_with('+') || text.starts_with('-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > 0x80000000LL) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > 0x7FFFFFFFLL) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Widths and flags that are not integers give their missing-key value.
std::int32_t ReadInteger(const IniDocument& ini, std::string_view section, std::string_view key,
                         std::int32_t defaultValue)
{
    const std::optional<std::string> text = ini.Value(section, key);
    if (!text) return defaultValue;
    return ParseInteger(*text).value_or(defaultValue);
}

// Each kind of setting reads its key's text into its member; a missing key reads
// as the kind's `missing`.
void Read(const ColorSetting& kind, TSettings& settings, const IniDocument& ini,
          std::string_view section, std::string_view key)
{
    settings.*kind.member = ColorFromText(ini.ReadString(section, key, kind.missing));
}

void Read(const WidthSetting& kind, TSettings& settings, const IniDocument& ini,
          std::string_view section, std::string_view key)
{
    settings.*kind.member = ReadInteger(ini, section, key, kind.missing);
}

void Read(const FlagSetting& kind, TSettings& settings, const IniDocument& ini,
          std::string_view section, std::string_view key)
{
    settings.*kind.member = ReadInteger(ini, section, key, kind.missing) != 0;
}

void Read(const CredentialSetting& kind, TSettings& settings, const IniDocument& ini,
          std::string_view section, std::string_view key)
{
    settings.*kind.member = ini.ReadString(section, key, kind.missing);
}

std::string Text(const ColorSetting& kind, const TSettings& settings)
{
    return ColorToText(settings.*kind.member);
}

std::string Text(const WidthSetting& kind, const TSettings& settings)
{
    return std::to_string(settings.*kind.member);
}

std::string Text(const FlagSetting& kind, const TSettings& settings)
{
    return settings.*kind.member ? "1" : "0";
}

std::string Text(const CredentialSetting& kind, const TSettings& settings)
{
    return settings.*kind.member;
}

void ReadSettings(TSettings& settings, const IniDocument& ini)
{
    for (const SettingEntry& entry : SettingTable)
        std::visit([&](const auto& kind) { Read(kind, settings, ini, entry.section, entry.key); },
                   entry.kind);
}

}  // namespace

const ColorName ColorNameTable[52] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clMoneyGreen", clMoneyGreen},
    {"clSkyBlue", clSkyBlue},
    {"clCream", clCream},
    {"clMedGray", clMedGray},
    {"clActiveBorder", clActiveBorder},
    {"clActiveCaption", clActiveCaption},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clBackground", clBackground},
    {"clBtnFace", clBtnFace},
    {"clBtnHighlight", clBtnHighlight},
    {"clBtnShadow", clBtnShadow},
    {"clBtnText", clBtnText},
    {"clCaptionText", clCaptionText},
    {"clDefault", clDefault},
    {"clGradientActiveCaption", clGradientActiveCaption},
    {"clGradientInactiveCaption", clGradientInactiveCaption},
    {"clGrayText", clGrayText},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clHotLight", clHotLight},
    {"clInactiveBorder", clInactiveBorder},
    {"clInactiveCaption", clInactiveCaption},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clInfoBk", clInfoBk},
    {"clInfoText", clInfoText},
    {"clMenu", clMenu},
    {"clMenuBar", clMenuBar},
    {"clMenuHighlight", clMenuHighlight},
    {"clMenuText", clMenuText},
    {"clNone", clNone},
    {"clScrollBar", clScrollBar},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clWindowText", clWindowText},
};

TColor ColorFromText(std::string_view text)
{
    for (const ColorName& row : ColorNameTable)
        if (SameIgnoringAsciiCase(row.name, text)) return row.value;
    if (const auto value = ParseInteger(text)) return *value;
    // The file holds CP932; the message is shown in UTF-8.
    throw EConvertError::NotAnInteger(DecodeCp932(text));
}

std::string ColorToText(TColor color)
{
    for (const ColorName& row : ColorNameTable)
        if (row.value == color) return row.name;
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(color));
    return text;
}

std::string IniPathFor(std::string_view executablePath)
{
    const std::size_t mark = executablePath.find_last_of("./");
    std::string path(executablePath);
    if (mark != std::string_view::npos && executablePath[mark] == '.') path.erase(mark);
    return path + ".INI";
}

std::string IniPath() { return IniPathFor(std::filesystem::canonical("/proc/self/exe").string()); }

std::string SettingText(const SettingEntry& entry, const TSettings& settings)
{
    return std::visit([&](const auto& kind) { return Text(kind, settings); }, entry.kind);
}

TSettings DefaultSettings()
{
    TSettings settings;
    ReadSettings(settings, IniDocument());
    return settings;
}

void ResetToDefaults(TSettings& settings)
{
    const TSettings defaults = DefaultSettings();
    for (const SettingEntry& entry : SettingTable)
        if (entry.onReset == OnReset::Default)
            std::visit([&](const auto& kind) { settings.*kind.member = defaults.*kind.member; },
                       entry.kind);
}

void LoadSettings(TSettings& settings, const std::string& path)
{
    ReadSettings(settings, ReadIniFile(path));
}

void SaveSettings(const TSettings& settings, const std::string& path)
{
    // A save keeps the file's other lines, so a file it cannot read it cannot write.
    IniDocument ini;
    try {
        ini = ReadIniFile(path);
    } catch (const EIniReadError& error) {
        throw EIniFileException(error.File(), error.Reason());
    }
    for (const SettingEntry& entry : SettingTable)
        ini.WriteString(entry.section, entry.key, SettingText(entry, settings));
    WriteIniFile(path, ini);
}

}  // namespace sorinda
