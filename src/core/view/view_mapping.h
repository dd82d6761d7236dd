#pragma once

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
