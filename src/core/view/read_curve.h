#pragma once

#include <optional>

#include "core/entry/function_row.h"
#include "core/kind/curve.h"

namespace sorinda {

// A row's curve as its description reads the boxes, exactly where the texts allow.
struct ReadCurve {
    Curve curve;
    // a is no finite number: the tracer draws the curve along the x axis, as this curve.
    bool alongXAxis = false;
};

// nullopt for a row not drawn; throws as ReadRow does for a row that stops the repaint.
std::optional<ReadCurve> ReadCurveOf(const FunctionRow& row, char decimalSeparator);

}  // namespace sorinda
