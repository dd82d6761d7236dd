/*
 * Turns curve heights into surface rows within 32 bits, and sets the pen the tracers draw with.
 */
#include "core/kind/tracer.h"

#include <cmath>

namespace sorinda {

namespace {

constexpr std::int64_t IntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t IntMax = std::numeric_limits<std::int32_t>::max();

}  // namespace

int PixelValue(long double v)
{
    // This comes before the conversion, because converting a NaN or an out-of-range value to int
    // is undefined.
    if (!std::isfinite(v)) return 0;
    const long double t = std::trunc(v);
    if (t <= static_cast<long double>(IntMin)) return static_cast<int>(IntMin);
    if (t >= static_cast<long double>(IntMax)) return static_cast<int>(IntMax);
    return static_cast<int>(t);
}

int PixelRow(int originY, int d)
{
    // The subtraction is done in 64 bits: 300 − (−2147483648) would overflow an int, and here it
    // is held at IntMax.
    const std::int64_t row = static_cast<std::int64_t>(originY) - d;
    return static_cast<int>(row < IntMin ? IntMin : row > IntMax ? IntMax : row);
}

void SetPen(Canvas& canvas, int plotLineWidth, TColor color)
{
    canvas.SetPenColor(color);
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetPenWidth(plotLineWidth);
}

}  // namespace sorinda
