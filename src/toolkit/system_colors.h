#pragma once

namespace sorinda {

// Fills the core's system colour table (CurrentSystemColors) from the application
// palette; the program does it once at start, before any colour is resolved.
void LoadSystemColorsFromPalette();

}  // namespace sorinda
