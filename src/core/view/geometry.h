/*
 * Turns a zoom index, a picture size and two scrollbar positions in percent into the ViewGeometry
 * that drawing and coordinate mapping share.
 */
#pragma once

#include <array>

#include "core/base/scale.h"
#include "core/base/view_geometry.h"

namespace sorinda {

constexpr int MaxZoomIndex = 15;
constexpr std::array<int, MaxZoomIndex + 1> GridStepTable = {5,  10, 15, 20, 25, 30, 35, 40,
                                                             45, 50, 55, 60, 65, 70, 75, 80};

// zoomIndex must lie in 0..MaxZoomIndex. The origin comes from integer division, so position 50 of
// width 401 gives 200.
constexpr ViewGeometry ComputeGeometry(int zoomIndex, int width, int height, int position1,
                                       int position2, double pixelRatio = 1.0)
{
    const int step = ScaledLength(GridStepTable[static_cast<std::size_t>(zoomIndex)], pixelRatio);
    return ViewGeometry{width,
                        height,
                        step,
                        2 * step,
                        width * position1 / 100,
                        height * position2 / 100,
                        UsableRatio(pixelRatio)};
}

}  // namespace sorinda
