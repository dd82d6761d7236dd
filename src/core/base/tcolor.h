#pragma once

#include <cstdint>

namespace sorinda {

// A colour value as the settings file and the rows hold it: 0x00BBGGRR, or a
// system colour when the top bit is set (index in the low byte).
using TColor = std::int32_t;

// The value that names system colour `index`, whatever its current colour is.
constexpr TColor SystemColor(int index)
{
    return static_cast<TColor>(0x80000000u | static_cast<unsigned>(index));
}

// The colours the settings file knows by name, under those names.
constexpr TColor clBlack = 0x00000000;
constexpr TColor clMaroon = 0x00000080;
constexpr TColor clGreen = 0x00008000;
constexpr TColor clOlive = 0x00008080;
constexpr TColor clNavy = 0x00800000;
constexpr TColor clPurple = 0x00800080;
constexpr TColor clTeal = 0x00808000;
constexpr TColor clGray = 0x00808080;
constexpr TColor clSilver = 0x00C0C0C0;
constexpr TColor clRed = 0x000000FF;
constexpr TColor clLime = 0x0000FF00;
constexpr TColor clYellow = 0x0000FFFF;
constexpr TColor clBlue = 0x00FF0000;
constexpr TColor clFuchsia = 0x00FF00FF;
constexpr TColor clAqua = 0x00FFFF00;
constexpr TColor clWhite = 0x00FFFFFF;
constexpr TColor clMoneyGreen = 0x00C0DCC0;
constexpr TColor clSkyBlue = 0x00F0CAA6;
constexpr TColor clCream = 0x00F0FBFF;
constexpr TColor clMedGray = 0x00A4A0A0;
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clDefault = 0x20000000;
constexpr TColor clGradientActiveCaption = SystemColor(27);
constexpr TColor clGradientInactiveCaption = SystemColor(28);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clHotLight = SystemColor(26);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clInfoBk = SystemColor(24);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clMenuBar = SystemColor(30);
constexpr TColor clMenuHighlight = SystemColor(29);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clWindowText = SystemColor(8);

}  // namespace sorinda
