#pragma once

namespace sorinda {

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

}  // namespace sorinda
