#pragma once

#include <string>

#include "core/view/geometry.h"

namespace sorinda {

// The part of the plane the picture shows, as the last sentence of the picture's
// description says it (DescribeGraph): "表示範囲: x は L から R、y は B から T。", each
// end the coordinate of the edge pixels as the pointer readout maps them, in at most
// two decimal places. What a screen reader hears after a pan or a zoom.
std::string ShownAreaSentence(const ViewGeometry& view);

}  // namespace sorinda
