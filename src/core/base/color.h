#pragma once

#include <array>
#include <cstdint>

#include "core/base/tcolor.h"

namespace sorinda {

// 0xRRGGBB as images store it.
using Rgb = std::uint32_t;

// The current colours of the system colour indexes 0..30. The toolkit's
// LoadSystemColorsFromPalette fills it once at start; the core only reads it.
struct SystemColors {
    std::array<Rgb, 31> rgb{};
};

SystemColors& CurrentSystemColors();

// A colour value as a pixel: 0x00BBGGRR swapped to 0xRRGGBB, a value with the
// top bit set looked up by its low byte (unknown indexes give black), and any
// other value taken by its low three bytes.
Rgb ResolveColor(TColor color, const SystemColors& system = CurrentSystemColors());

}  // namespace sorinda
