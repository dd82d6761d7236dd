#pragma once

#include "core/base/canvas.h"
#include "core/base/view_geometry.h"
#include "core/kind/conversions.h"
#include "core/kind/curve.h"

namespace sorinda {

// The kind y = a·x².

constexpr DegreeReading ParabolaReading = LenientReading;

// y at x in the order the tracer has always computed it, so that the picture and
// what is said of it agree to the bit.
inline long double ParabolaY(long double a, long double, long double x) { return (x * a) * x; }

// y = a·x², traced column by column outwards from the y axis.
void DrawParabola(Canvas& canvas, const ViewGeometry& view, int plotLineWidth, TColor color,
                  float a);

AxisFacts ParabolaAxes(const Curve& parabola);

// Where it meets another parabola or a line.
Meeting ParabolaMeets(const Curve& parabola, const Curve& other);

}  // namespace sorinda
