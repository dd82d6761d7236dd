#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/tcolor.h"

namespace sorinda {

// The thirteen settings (their keys, kinds and order: setting_table.h). Zero until
// LoadSettings runs.
struct TSettings {
    TColor ColorGBack = 0;
    TColor ColorGLine1 = 0;
    TColor ColorGLine2 = 0;
    TColor ColorGXYLine = 0;
    TColor ColorGMem = 0;
    std::int32_t SizeGLine1 = 0;
    std::int32_t SizeGLine2 = 0;
    std::int32_t SizeGXYLine = 0;
    std::int32_t SizePlotLine = 0;
    bool WinMax = false;
    bool InputAssist = false;
    bool isKanriPass = false;
    // The credential exactly as the file holds it (CP932 bytes, no conversion).
    std::string KanriPass;

    friend bool operator==(const TSettings&, const TSettings&) = default;
};

// The program-wide record.
extern TSettings Settings;

struct ColorName {
    const char* name;
    TColor value;
};

// The colour names the settings file may hold; looked up without regard to ASCII case.
extern const ColorName ColorNameTable[52];

// Throws EConvertError "'%s' は整数ではありません".
TColor ColorFromText(std::string_view text);
std::string ColorToText(TColor color);

// The executable's path with its extension replaced by ".INI".
std::string IniPathFor(std::string_view executablePath);
// IniPathFor applied to the running executable's resolved path.
std::string IniPath();

// Throws EIniReadError, storing nothing, when the file is there but cannot be
// read (see ReadIniFile); throws EConvertError at the first colour that cannot
// be converted, with the fields before it already stored.
void LoadSettings(TSettings& settings, const std::string& path);
// All or nothing: throws EIniFileException and leaves the file untouched when it
// cannot be written.
void SaveSettings(const TSettings& settings, const std::string& path);

// The values a missing key gives, which the options dialog's reset restores.
TSettings DefaultSettings();

// Gives every setting its default except the administrator lock and its credential.
void ResetToDefaults(TSettings& settings);

}  // namespace sorinda
