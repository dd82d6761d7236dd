#pragma once

#include <string>

#include "core/view/geometry.h"
#include "core/view/renderer.h"

namespace sorinda {

// What the picture RenderGraph draws from these rows shows, for a screen reader, in
// Japanese sentences one a line: each drawn row in row order with its colour, its
// equation as read, where it meets the axes and where it leaves the visible area;
// the row that stops the repaint, with its message; where two drawn rows meet; and
// the part of the plane shown. Values are worked out exactly from the coefficients
// as typed (fractions, square roots), as decimals with two places where that fails.
std::string DescribeGraph(const ViewGeometry& view, const RowReader& rows,
                          char decimalSeparator = '.');
std::string DescribeGraph(const Scene& scene);

}  // namespace sorinda
