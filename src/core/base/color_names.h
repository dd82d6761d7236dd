#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/base/tcolor.h"

namespace sorinda {

struct NamedColor {
    TColor color;
    std::string_view name;
};

// Every colour the program names, under the one name it says and shows for it: first
// the colour list's entries after its custom entry, in the list's order, then the
// function rows' own colours that the list lacks.
constexpr std::array<NamedColor, 25> NamedColors = {{
    {clBlack, "黒"},
    {clMaroon, "茶色"},
    {clGreen, "緑"},
    {clOlive, "オリーブ"},
    {clNavy, "紺"},
    {clPurple, "紫"},
    {clTeal, "青緑"},
    {clGray, "暗い灰色"},
    {clSilver, "銀色"},
    {clRed, "赤"},
    {clLime, "ライム"},
    {clYellow, "黄色"},
    {clBlue, "青"},
    {clFuchsia, "赤紫"},
    {clAqua, "水色"},
    {clWhite, "白"},
    {clMoneyGreen, "Money Green"},
    {clSkyBlue, "空色"},
    {clCream, "クリーム"},
    {clMedGray, "明るい灰色"},
    {0x0000D7D7, "からし色"},
    {0x00FEB4B8, "ラベンダー"},
    {0x008080FF, "サーモンピンク"},
    {0x001DA8FC, "オレンジ"},
    {0x00B7EE59, "ミント"},
}};

// How many of NamedColors the colour list shows as entries.
constexpr std::size_t ListedColorCount = 20;

// The name of a colour value, if it has one.
std::optional<std::string_view> NameOfColor(TColor color);

}  // namespace sorinda
