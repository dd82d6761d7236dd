#include "core/settings/settings.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <variant>

#include "core/base/ascii.h"
#include "core/base/cp932.h"
#include "core/base/errors.h"
#include "core/base/ini.h"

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

// Each kind of setting reads its key's text into its member, and gives the text
// written for it; a missing key reads as `missing`.
struct ColorSetting {
    TColor TSettings::*member;
    const char* missing;

    void Read(TSettings& settings, const IniDocument& ini, std::string_view section,
              std::string_view key) const
    {
        settings.*member = ColorFromText(ini.ReadString(section, key, missing));
    }
    std::string Text(const TSettings& settings) const { return ColorToText(settings.*member); }
};

struct WidthSetting {
    std::int32_t TSettings::*member;
    std::int32_t missing;

    void Read(TSettings& settings, const IniDocument& ini, std::string_view section,
              std::string_view key) const
    {
        settings.*member = ReadInteger(ini, section, key, missing);
    }
    std::string Text(const TSettings& settings) const { return std::to_string(settings.*member); }
};

// Any integer but 0 is set; what is no integer reads as `missing`.
struct FlagSetting {
    bool TSettings::*member;
    bool missing;

    void Read(TSettings& settings, const IniDocument& ini, std::string_view section,
              std::string_view key) const
    {
        settings.*member = ReadInteger(ini, section, key, missing) != 0;
    }
    std::string Text(const TSettings& settings) const { return settings.*member ? "1" : "0"; }
};

// The credential's bytes as they stand, never converted.
struct CredentialSetting {
    std::string TSettings::*member;
    const char* missing;

    void Read(TSettings& settings, const IniDocument& ini, std::string_view section,
              std::string_view key) const
    {
        settings.*member = ini.ReadString(section, key, missing);
    }
    std::string Text(const TSettings& settings) const { return settings.*member; }
};

enum class OnReset { Default, Keep };

struct SettingEntry {
    const char* section;
    const char* key;
    std::variant<ColorSetting, WidthSetting, FlagSetting, CredentialSetting> kind;
    OnReset onReset = OnReset::Default;
};

// The thirteen settings in the order they are read and written. A colour that
// fails to convert stops the load, so the order decides which fields are stored.
constexpr SettingEntry SettingTable[] = {
    {"Color", "GBack", ColorSetting{&TSettings::ColorGBack, "clBlack"}},
    {"Color", "GLine1", ColorSetting{&TSettings::ColorGLine1, "0x00A00000"}},
    {"Color", "GLine2", ColorSetting{&TSettings::ColorGLine2, "clNavy"}},
    {"Color", "GXYLine", ColorSetting{&TSettings::ColorGXYLine, "clWhite"}},
    {"Color", "GMem", ColorSetting{&TSettings::ColorGMem, "clWhite"}},
    {"Size", "GLine1", WidthSetting{&TSettings::SizeGLine1, 1}},
    {"Size", "GLine2", WidthSetting{&TSettings::SizeGLine2, 1}},
    {"Size", "GXYLine", WidthSetting{&TSettings::SizeGXYLine, 1}},
    {"Size", "PlotLine", WidthSetting{&TSettings::SizePlotLine, 1}},
    {"Window", "WinMax", FlagSetting{&TSettings::WinMax, false}},
    {"Window", "InputAssist", FlagSetting{&TSettings::InputAssist, false}},
    // Resetting the options must not lift the administrator lock or forget its credential.
    {"Kanri", "isKanriPass", FlagSetting{&TSettings::isKanriPass, false}, OnReset::Keep},
    {"Kanri", "KanriPass", CredentialSetting{&TSettings::KanriPass, ""}, OnReset::Keep},
};

void ReadSettings(TSettings& settings, const IniDocument& ini)
{
    for (const SettingEntry& entry : SettingTable)
        std::visit([&](const auto& kind) { kind.Read(settings, ini, entry.section, entry.key); },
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
    } catch (const EIniReadError&) {
        throw EIniFileException(path);
    }
    for (const SettingEntry& entry : SettingTable)
        ini.WriteString(
            entry.section, entry.key,
            std::visit([&](const auto& kind) { return kind.Text(settings); }, entry.kind));
    WriteIniFile(path, ini);
}

}  // namespace sorinda
