#pragma once

#include <optional>

#include "core/base/canvas.h"
#include "core/view/geometry.h"
#include "core/view/scene.h"

namespace sorinda {

// A row's coefficients as the tracer takes them.
struct DrawnRow {
    Degree degree = StartDegree;
    float a = 0;
    float b = 0;
};

// The coefficients of a row that is drawn, nullopt for one that is not (switched
// off, or a box its degree shows is empty); b is 0 where the degree has none. A bad coefficient
// throws the conversion or overflow error that stops the repaint at this row.
std::optional<DrawnRow> ReadRow(const FunctionRow& row, char decimalSeparator);

// Paints the whole picture onto a fresh canvas of view.Width x view.Height:
// background, grid, axes, scale numbers, then rows 1 to RowCount. A bad coefficient
// throws and leaves what was drawn before it. The layout's offsets and the pen widths
// of the settings are scaled by view.PixelRatio; the font size is given in points,
// which the canvas turns into pixels at its own resolution.
void RenderGraph(Canvas& canvas, const TSettings& settings, const ViewGeometry& view,
                 const RowReader& rows, char decimalSeparator = '.');
void RenderGraph(Canvas& canvas, const Scene& scene);

}  // namespace sorinda
