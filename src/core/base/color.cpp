#include "core/base/color.h"

namespace sorinda {

SystemColors& CurrentSystemColors()
{
    static SystemColors colors;
    return colors;
}

Rgb ResolveColor(TColor color, const SystemColors& system)
{
    const auto value = static_cast<std::uint32_t>(color);
    if (value & 0x80000000u) {
        const std::uint32_t index = value & 0xFFu;
        return index < system.rgb.size() ? system.rgb[index] : 0u;
    }
    return ((value & 0xFFu) << 16) | (value & 0xFF00u) | ((value >> 16) & 0xFFu);
}

}  // namespace sorinda
