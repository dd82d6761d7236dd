#pragma once

#include <QColor>

#include "core/base/color.h"
#include "core/base/tcolor.h"

namespace sorinda {

// Fills the core's system colour table (CurrentSystemColors) from the application
// palette; the program does it once at start, before any colour is resolved.
void LoadSystemColorsFromPalette();

// A colour value as Qt draws it, system colours resolved.
QColor ToQColor(TColor color);

// A resolved colour as an opaque pixel of a 32-bit image.
inline QRgb Opaque(Rgb rgb) { return 0xFF000000u | rgb; }

}  // namespace sorinda
