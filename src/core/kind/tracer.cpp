#include "core/kind/tracer.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/kind/curve.h"

namespace sorinda {

namespace {

constexpr std::int64_t IntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t IntMax = std::numeric_limits<std::int32_t>::max();

// Truncation toward zero; infinities and NaN give 0, and values beyond 32 bits
// stick at the nearest end so that extreme coefficients stay harmless.
int PixelValue(long double v)
{
    if (!std::isfinite(v)) return 0;
    const long double t = std::trunc(v);
    if (t <= static_cast<long double>(IntMin)) return static_cast<int>(IntMin);
    if (t >= static_cast<long double>(IntMax)) return static_cast<int>(IntMax);
    return static_cast<int>(t);
}

int Row(int originY, int d)
{
    const std::int64_t row = static_cast<std::int64_t>(originY) - d;
    return static_cast<int>(row < IntMin ? IntMin : row > IntMax ? IntMax : row);
}

void SetPen(Canvas& canvas, int plotLineWidth, TColor color)
{
    canvas.SetPenColor(color);
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetPenWidth(plotLineWidth);
}

// Joins the samples of one half, from the y axis outwards in the direction of
// step, one move-to and line-to per column; a parabola's half ends at the
// first segment whose end lies above or below the surface.
template <typename ValueAt>
void TraceHalf(Canvas& canvas, const ViewGeometry& view, int d0, int step, int columns,
               bool stopsOutside, ValueAt valueAt)
{
    int previousX = view.OriginX;
    int previousRow = Row(view.OriginY, d0);
    for (int n = 1; n <= columns; ++n) {
        const int k = n * step;
        const int x = view.OriginX + k;
        const int row = Row(view.OriginY, PixelValue(valueAt(k)));
        canvas.MoveTo(previousX, previousRow);
        canvas.LineTo(x, row);
        if (stopsOutside && (row > view.Height || row < 0)) return;
        previousX = x;
        previousRow = row;
    }
}

}  // namespace

void DrawParabola(Canvas& canvas, const ViewGeometry& view, int plotLineWidth, TColor color,
                  float a)
{
    SetPen(canvas, plotLineWidth, color);
    const long double u = view.UnitLength;
    const auto valueAt = [u, a](int k) {
        const long double t = k / u;
        return ParabolaY(a, 0, t) * u;
    };
    TraceHalf(canvas, view, 0, 1, view.Width - view.OriginX, true, valueAt);
    TraceHalf(canvas, view, 0, -1, view.OriginX, true, valueAt);
}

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
    TraceHalf(canvas, view, d0, 1, view.Width - view.OriginX, false, valueAt);
    TraceHalf(canvas, view, d0, -1, view.OriginX, false, valueAt);
}

}  // namespace sorinda
