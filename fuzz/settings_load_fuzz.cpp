// Arbitrary bytes as the settings file, up to a little above the size bound
// (see Expand): LoadSettings gives the values that the reading rules give, or
// stops at the first colour that is not one with EConvertError, the fields from
// that one on keeping what they held; a file too large or in UTF-16 is a read
// error that names it and why, and no field is touched.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "core/base/errors.h"
#include "core/settings/settings.h"
#include "reference.h"
#include "temp_file.h"

namespace {

using sorinda::TColor;
using sorinda::TSettings;
using sorinda::fuzz::Check;

const sorinda::fuzz::TempSettingsFile file;

struct ColorKey {
    const char* key;
    const char* missing;
    TColor TSettings::*field;
};

constexpr ColorKey ColorKeys[] = {
    {"GBack", "clBlack", &TSettings::ColorGBack},
    {"GLine1", "0x00A00000", &TSettings::ColorGLine1},
    {"GLine2", "clNavy", &TSettings::ColorGLine2},
    {"GXYLine", "clWhite", &TSettings::ColorGXYLine},
    {"GMem", "clWhite", &TSettings::ColorGMem},
};

struct IntegerKey {
    const char* section;
    const char* key;
    std::int32_t missing;
};

constexpr IntegerKey IntegerKeys[] = {
    {"Size", "GLine1", 1},       {"Size", "GLine2", 1},   {"Size", "GXYLine", 1},
    {"Size", "PlotLine", 1},     {"Window", "WinMax", 0}, {"Window", "InputAssist", 0},
    {"Kanri", "isKanriPass", 0},
};

// Values no load can give by chance, so a field left alone is seen.
TSettings Untouched()
{
    TSettings s;
    s.ColorGBack = s.ColorGLine1 = s.ColorGLine2 = s.ColorGXYLine = s.ColorGMem = 0x5A5A5A5A;
    s.SizeGLine1 = s.SizeGLine2 = s.SizeGXYLine = s.SizePlotLine = -777;
    s.WinMax = s.InputAssist = s.isKanriPass = true;
    s.KanriPass = "untouched\n";
    return s;
}

std::int32_t ExpectedInteger(const std::vector<std::string>& lines, const IntegerKey& key)
{
    const std::optional<std::string> text = sorinda::fuzz::ValueOf(lines, key.section, key.key);
    if (!text) return key.missing;
    return sorinda::fuzz::NumberRule(*text).value_or(key.missing);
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

    // The colours the reading rules give, up to the first that cannot be converted.
    TSettings expected = Untouched();
    std::optional<std::string> badColour;
    for (const ColorKey& key : ColorKeys) {
        const std::string text =
            sorinda::fuzz::ValueOf(lines, "Color", key.key).value_or(key.missing);
        try {
            expected.*key.field = sorinda::ColorFromText(text);
        } catch (const sorinda::EConvertError& error) {
            badColour = error.what();
            break;
        }
    }
    if (!badColour) {
        expected.SizeGLine1 = ExpectedInteger(lines, IntegerKeys[0]);
        expected.SizeGLine2 = ExpectedInteger(lines, IntegerKeys[1]);
        expected.SizeGXYLine = ExpectedInteger(lines, IntegerKeys[2]);
        expected.SizePlotLine = ExpectedInteger(lines, IntegerKeys[3]);
        expected.WinMax = ExpectedInteger(lines, IntegerKeys[4]) != 0;
        expected.InputAssist = ExpectedInteger(lines, IntegerKeys[5]) != 0;
        expected.isKanriPass = ExpectedInteger(lines, IntegerKeys[6]) != 0;
        expected.KanriPass = sorinda::fuzz::ValueOf(lines, "Kanri", "KanriPass").value_or("");
    }

    TSettings loaded = Untouched();
    try {
        sorinda::LoadSettings(loaded, file.Path());
        Check(!badColour, "a colour that is not one stops the load");
    } catch (const sorinda::EConvertError& error) {
        Check(badColour && *badColour == error.what(), "the load stops at the first bad colour");
    }
    Check(loaded.ColorGBack == expected.ColorGBack && loaded.ColorGLine1 == expected.ColorGLine1 &&
              loaded.ColorGLine2 == expected.ColorGLine2 &&
              loaded.ColorGXYLine == expected.ColorGXYLine &&
              loaded.ColorGMem == expected.ColorGMem,
          "colours as read, or untouched from the bad one on");
    Check(loaded.SizeGLine1 == expected.SizeGLine1 && loaded.SizeGLine2 == expected.SizeGLine2 &&
              loaded.SizeGXYLine == expected.SizeGXYLine &&
              loaded.SizePlotLine == expected.SizePlotLine,
          "widths as read");
    Check(loaded.WinMax == expected.WinMax && loaded.InputAssist == expected.InputAssist &&
              loaded.isKanriPass == expected.isKanriPass,
          "flags as read");
    Check(loaded.KanriPass == expected.KanriPass, "credential as read");
    return 0;
}
