#pragma once

namespace sorinda {

// The program's faces are named as on the systems it was designed for; map them
// to the installed metric-compatible fonts.
inline constexpr const char* UiFontFamily = "ＭＳ Ｐゴシック";
inline constexpr const char* LabelFontFamily = "Arial";

void RegisterFontSubstitutes();

}  // namespace sorinda
