/*
 * Draws a line as two halves running outwards from the y axis, and finds where it crosses the axes
 * or another line.
 */
#include "core/kind/line.h"

#include "core/kind/tracer.h"

namespace sorinda {

void DrawLine(Canvas& canvas, const ViewGeometry& view, int plotLineWidth, TColor color, float a,
              float b)
{
    SetPen(canvas, plotLineWidth, color);
    const long double u = view.UnitLength;
    const int d0 = PixelValue(u * b);
    const auto valueAt = [u, a, b](int k) {
        const long double t = k / u;
        return LineY(a, b, t) * u;
    };
    // Neither half stops early, since a line that starts off the surface can still enter it
    // further out.
    TraceHalf(canvas, view, d0, 1, view.Width - view.OriginX, false, valueAt);
    TraceHalf(canvas, view, d0, -1, view.OriginX, false, valueAt);
}

AxisFacts LineAxes(const Curve& line)
{
    AxisFacts facts;
    facts.onXAxis = Sign(line.a) == 0 && Sign(line.b) == 0;
    if (facts.onXAxis) return facts;
    facts.yCrossing = Point{Whole(0), line.b};
    // A level line off the axis has no x crossing, and the test also keeps the division from 0. y
    // = 2x − 6 gives 6 / 2 = 3.
    if (Sign(line.a) != 0) facts.xCrossings.push_back({-line.b / line.a, Whole(0)});
    return facts;
}

Meeting LineMeets(const Curve& line, const Curve& other)
{
    if (Same(line.a, other.a))
        return {Same(line.b, other.b) ? Meeting::Way::Same : Meeting::Way::Parallel, {}};
    // The slopes differ here, so the divisor is not 0. For x + 1 and 3x − 5, x = (−5 − 1) / (1 −
    // 3) = 3 and y = 4.
    const Number x = (other.b - line.b) / (line.a - other.a);
    return {Meeting::Way::Cross, {Point{x, line.a * x + line.b}}};
}

}  // namespace sorinda
