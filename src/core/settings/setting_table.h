#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "core/base/tcolor.h"
#include "core/settings/settings.h"

namespace sorinda {

// Each kind of setting names the member it fills and what a missing key reads as.
struct ColorSetting {
    TColor TSettings::*member;
    const char* missing;
};

struct WidthSetting {
    std::int32_t TSettings::*member;
    std::int32_t missing;
};

// Any integer but 0 is set; what is no integer reads as `missing`.
struct FlagSetting {
    bool TSettings::*member;
    bool missing;
};

// The credential's bytes as they stand, never converted.
struct CredentialSetting {
    std::string TSettings::*member;
    const char* missing;
};

using SettingKind = std::variant<ColorSetting, WidthSetting, FlagSetting, CredentialSetting>;

enum class OnReset { Default, Keep };

struct SettingEntry {
    const char* section;
    const char* key;
    SettingKind kind;
    OnReset onReset = OnReset::Default;
};

// The thirteen settings in the order they are read and written: the one list of
// their keys, kinds and missing-key values. A colour that fails to convert stops
// the load, so the order decides which fields are stored.
inline constexpr SettingEntry SettingTable[] = {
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

// The text SaveSettings writes for the entry's member of `settings`.
std::string SettingText(const SettingEntry& entry, const TSettings& settings);

}  // namespace sorinda
