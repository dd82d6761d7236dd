#pragma once

#include <cstdint>
#include <limits>

#include "core/base/canvas.h"
#include "core/base/view_geometry.h"

namespace sorinda {

// What every kind's tracer shares: the pen, pixel values and the trace of a half.

// Truncation toward zero; infinities and NaN give 0, and values beyond 32 bits
// stick at the nearest end so that extreme coefficients stay harmless.
int PixelValue(long double v);

// The surface's row d pixels above originY, held within 32 bits.
int PixelRow(int originY, int d);

void SetPen(Canvas& canvas, int plotLineWidth, TColor color);

// Joins the samples of one half, from the y axis outwards in the direction of
// step, one move-to and line-to per column; a half that stopsOutside ends at the
// first segment whose end lies above or below the surface.
template <typename ValueAt>
void TraceHalf(Canvas& canvas, const ViewGeometry& view, int d0, int step, int columns,
               bool stopsOutside, ValueAt valueAt)
{
    int previousX = view.OriginX;
    int previousRow = PixelRow(view.OriginY, d0);
    for (int n = 1; n <= columns; ++n) {
        const int k = n * step;
        const int x = view.OriginX + k;
        const int row = PixelRow(view.OriginY, PixelValue(valueAt(k)));
        canvas.MoveTo(previousX, previousRow);
        canvas.LineTo(x, row);
        if (stopsOutside && (row > view.Height || row < 0)) return;
        previousX = x;
        previousRow = row;
    }
}

}  // namespace sorinda
