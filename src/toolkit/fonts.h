#pragma once

#include <QFont>

namespace sorinda {

// The program's faces are named as on the systems it was designed for; map them
// to the installed metric-compatible fonts.
inline constexpr const char* UiFontFamily = "ＭＳ Ｐゴシック";
inline constexpr const char* LabelFontFamily = "Arial";

void RegisterFontSubstitutes();

// The face of the windows and dialogs at a height in pixels.
QFont UiFont(int pixelSize = 12);

}  // namespace sorinda
