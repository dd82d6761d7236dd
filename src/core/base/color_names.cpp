#include "core/base/color_names.h"

namespace sorinda {

std::optional<std::string_view> NameOfColor(TColor color)
{
    for (const NamedColor& named : NamedColors) {
        if (named.color == color) return named.name;
    }
    return std::nullopt;
}

}  // namespace sorinda
