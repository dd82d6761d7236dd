#pragma once

#include <QColor>

#include "core/base/tcolor.h"

namespace sorinda {

// Fills the core's system colour table (CurrentSystemColors) from the application
// palette; the program does it once at start, before any colour is resolved.
void LoadSystemColorsFromPalette();

// A colour value as Qt draws it, system colours resolved.
QColor ToQColor(TColor color);

}  // namespace sorinda
