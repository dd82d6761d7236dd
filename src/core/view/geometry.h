#pragma once

#include <array>

#include "core/base/scale.h"

namespace sorinda {

constexpr int MaxZoomIndex = 15;
constexpr std::array<int, MaxZoomIndex + 1> GridStepTable = {5,  10, 15, 20, 25, 30, 35, 40,
                                                             45, 50, 55, 60, 65, 70, 75, 80};

// The pixel mapping at one moment, derived from the zoom index, the scrollbar
// positions and the size of the drawing surface; never cached. All lengths are
// device pixels; PixelRatio says how many there are to a pixel of the unscaled
// layout, so that the view shows the same part of the graph at any scale.
struct ViewGeometry {
    int Width = 0;
    int Height = 0;
    int GridStep = 0;
    int UnitLength = 0;
    int OriginX = 0;
    int OriginY = 0;
    double PixelRatio = 1.0;
};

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
