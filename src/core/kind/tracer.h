#pragma once

#include "core/base/canvas.h"
#include "core/base/view_geometry.h"

namespace sorinda {

// y = a·x², traced column by column outwards from the y axis.
void DrawParabola(Canvas& canvas, const ViewGeometry& view, int plotLineWidth, TColor color,
                  float a);
// y = a·x + b over the full width.
void DrawLine(Canvas& canvas, const ViewGeometry& view, int plotLineWidth, TColor color, float a,
              float b);

}  // namespace sorinda
