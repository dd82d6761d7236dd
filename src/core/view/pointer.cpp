/*
 * Turns mouse positions into the coordinate readout and drags into scrollbar positions.
 */
#include "core/view/pointer.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "core/view/view_mapping.h"

namespace sorinda {

std::string PointerReadout(const ViewGeometry& view, int x, int y)
{
    const auto gx = static_cast<float>(GraphX(view, x));
    const auto gy = static_cast<float>(GraphY(view, y));
    return "マウスカーソルの位置： ( " + FormatFixed2(gx) + " , " + FormatFixed2(gy) + " )";
}

std::string FormatFixed2(float value)
{
    char buffer[64];
    // to_chars rounds the exact binary value half to even and ignores the locale.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::fixed, 2);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // Small negative values round to "-0.00", so the sign is removed.
    if (text == "-0.00") text.remove_prefix(1);
    return std::string(text);
}

int PanPosition(int pointer, int start, int extent, int startPosition)
{
    // Widening before the multiplication by 100 prevents int overflow. Example: 50 pixels over an
    // extent of 400 from position 20 give 32.5, returned as 32.
    const std::int64_t travel = (static_cast<std::int64_t>(pointer) - start) * 100;
    float h = static_cast<float>(static_cast<long double>(travel) / extent + startPosition);
    if (h >= 100) h = 100;
    // The negated test also catches NaN, which zero travel over zero extent produces.
    if (!(h > 0)) h = 0;
    return static_cast<int>(h);
}

}  // namespace sorinda
