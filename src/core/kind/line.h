#pragma once

#include "core/base/canvas.h"
#include "core/base/view_geometry.h"
#include "core/kind/conversions.h"
#include "core/kind/curve.h"

namespace sorinda {

// The kind y = a·x + b.

constexpr DegreeReading LineReading = StrictReading;

// y at x in the order the tracer has always computed it, so that the picture and
// what is said of it agree to the bit.
inline long double LineY(long double a, long double b, long double x) { return x * a + b; }

// y = a·x + b over the full width.
void DrawLine(Canvas& canvas, const ViewGeometry& view, int plotLineWidth, TColor color, float a,
              float b);

AxisFacts LineAxes(const Curve& line);

// Where it meets another line.
Meeting LineMeets(const Curve& line, const Curve& other);

}  // namespace sorinda
