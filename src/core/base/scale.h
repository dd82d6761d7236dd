#pragma once

#include <cstdint>
#include <limits>

namespace sorinda {

// The screen's device pixels per layout pixel: 1 on an unscaled desktop, 1.5 at
// 150 %. A ratio that is not a positive number counts as 1.
constexpr double UsableRatio(double ratio) { return ratio > 0 && ratio < 1e6 ? ratio : 1.0; }

// A length of the unscaled layout in device pixels: times the ratio, rounded half
// up, never below one pixel.
constexpr int ScaledLength(int length, double ratio)
{
    if (length <= 0) return length;
    const double scaled = static_cast<double>(length) * UsableRatio(ratio) + 0.5;
    if (scaled >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return scaled < 2 ? 1 : static_cast<int>(scaled);
}

// A pen width in device pixels: times the ratio rounded half up to a whole
// factor, so that every line of one width is equally wide. Widths 0 and 1 both
// draw one pixel wide unscaled, so both become the factor; a negative width
// (which leaves the pen as it was) stays as it is.
constexpr int ScaledPenWidth(int width, double ratio)
{
    const int factor = ScaledLength(1, ratio);
    if (factor == 1 || width < 0) return width;
    const std::int64_t scaled = std::int64_t{width < 1 ? 1 : width} * factor;
    return scaled > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                    : static_cast<int>(scaled);
}

}  // namespace sorinda
