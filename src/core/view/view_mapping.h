#pragma once

#include <cmath>
#include <cstdint>

#include "core/base/view_geometry.h"
#include "core/exact/number.h"

namespace sorinda {

// Between the device pixels of a view and the graph's coordinates: pixel column x
// lies at (x − OriginX) / UnitLength, pixel row y at (OriginY − y) / UnitLength.

constexpr std::int64_t ColumnOffset(const ViewGeometry& view, int x)
{
    return static_cast<std::int64_t>(x) - view.OriginX;
}

constexpr std::int64_t RowOffset(const ViewGeometry& view, int y)
{
    return static_cast<std::int64_t>(view.OriginY) - y;
}

inline long double GraphX(const ViewGeometry& view, int x)
{
    return static_cast<long double>(ColumnOffset(view, x)) /
           static_cast<long double>(view.UnitLength);
}

inline long double GraphY(const ViewGeometry& view, int y)
{
    return static_cast<long double>(RowOffset(view, y)) / static_cast<long double>(view.UnitLength);
}

struct DevicePixel {
    int x = 0;
    int y = 0;
};

// The pixel nearest to a point of the graph, for a point within reach of the view's
// pixels.
inline DevicePixel DevicePixelOf(const ViewGeometry& view, long double x, long double y)
{
    const long double unit = static_cast<long double>(view.UnitLength);
    return {static_cast<int>(std::lround(static_cast<long double>(view.OriginX) + x * unit)),
            static_cast<int>(std::lround(static_cast<long double>(view.OriginY) - y * unit))};
}

// The part of the plane shown: the coordinates of the edge pixels, exactly.
struct ShownArea {
    Number left;
    Number right;
    Number bottom;
    Number top;
};

inline ShownArea ShownAreaOf(const ViewGeometry& view)
{
    const Number unit = Whole(view.UnitLength);
    return {Whole(ColumnOffset(view, 0)) / unit, Whole(ColumnOffset(view, view.Width - 1)) / unit,
            Whole(RowOffset(view, view.Height - 1)) / unit, Whole(RowOffset(view, 0)) / unit};
}

}  // namespace sorinda
