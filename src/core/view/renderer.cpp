/*
 * Paints a graph onto a Canvas and reads the rows' coefficients on the way. Painting runs from
 * back to front: background, grid, axes, scale numbers, then the curves in row order, so later
 * parts cover earlier ones. ReadRow decides whether a row is drawn and converts its texts, and the
 * rules of the row's degree do the tracing. An exception from reading a row passes through
 * RenderGraph and ends the painting there.
 */
#include "core/view/renderer.h"

#include <string>

#include "core/base/scale.h"
#include "core/kind/conversions.h"

namespace sorinda {

namespace {

// Odd lines lie on half units, even lines on whole units; the widths are scaled.
void SetGridPen(Canvas& canvas, const TSettings& settings, int width1, int width2, int i)
{
    // i counts grid steps from the axis, and a unit is two steps, so i = 3 is the line at 1.5
    // units.
    if (i % 2 != 0) {
        canvas.SetPenWidth(width2);
        canvas.SetPenColor(settings.ColorGLine2);
    } else {
        canvas.SetPenWidth(width1);
        canvas.SetPenColor(settings.ColorGLine1);
    }
}

void DrawGrid(Canvas& canvas, const TSettings& settings, const ViewGeometry& view)
{
    const int w = view.Width;
    const int h = view.Height;
    const int s = view.GridStep;
    const int width1 = ScaledPenWidth(settings.SizeGLine1, view.PixelRatio);
    const int width2 = ScaledPenWidth(settings.SizeGLine2, view.PixelRatio);
    // Each direction starts one step away from the origin, since the axes are drawn separately
    // afterwards. GridStep must be positive, or these loops would not end.
    for (int i = 1, x = view.OriginX + s; x <= w; ++i, x += s) {
        SetGridPen(canvas, settings, width1, width2, i);
        canvas.MoveTo(x, 0);
        canvas.LineTo(x, h);
    }
    for (int i = 1, x = view.OriginX - s; x >= 0; ++i, x -= s) {
        SetGridPen(canvas, settings, width1, width2, i);
        canvas.MoveTo(x, 0);
        canvas.LineTo(x, h);
    }
    for (int i = 1, y = view.OriginY + s; y <= h; ++i, y += s) {
        SetGridPen(canvas, settings, width1, width2, i);
        canvas.MoveTo(0, y);
        canvas.LineTo(w, y);
    }
    for (int i = 1, y = view.OriginY - s; y >= 0; ++i, y -= s) {
        SetGridPen(canvas, settings, width1, width2, i);
        canvas.MoveTo(0, y);
        canvas.LineTo(w, y);
    }
}

void DrawScaleNumbers(Canvas& canvas, const ViewGeometry& view)
{
    const int unit = view.UnitLength;
    const int ox = view.OriginX;
    const int oy = view.OriginY;
    // Offsets of the unscaled layout, which fit the digits of the 9-point font.
    const int gap = ScaledLength(2, view.PixelRatio);
    const int positiveLeft = ScaledLength(5, view.PixelRatio);
    const int negativeLeft = ScaledLength(7, view.PixelRatio);
    const int up = ScaledLength(4, view.PixelRatio);
    // The origin's zero is written once here; the four loops start at one unit from it.
    canvas.TextOut(ox + gap, oy + gap, "0");
    // The bounds are strict, unlike those of the grid, so a line exactly on the picture's edge
    // gets no number.
    for (int n = 1, x = ox + unit; x < view.Width; ++n, x += unit)
        canvas.TextOut(x - positiveLeft, oy + gap, std::to_string(n));
    for (int n = -1, x = ox - unit; x > 0; --n, x -= unit)
        canvas.TextOut(x - negativeLeft, oy + gap, std::to_string(n));
    // Pixel rows grow downwards, so the numbers below the origin are the negative ones.
    for (int n = -1, y = oy + unit; y < view.Height; --n, y += unit)
        canvas.TextOut(ox + gap, y - up, std::to_string(n));
    for (int n = 1, y = oy - unit; y > 0; ++n, y -= unit)
        canvas.TextOut(ox + gap, y - up, std::to_string(n));
}

void DrawRow(Canvas& canvas, const TSettings& settings, const ViewGeometry& view,
             const FunctionRow& row, char decimalSeparator)
{
    // Reading finishes before tracing starts, so a row with a bad coefficient leaves nothing of
    // itself on the canvas.
    const std::optional<DrawnRow> drawn = ReadRow(row, decimalSeparator);
    if (!drawn) return;
    const int width = ScaledPenWidth(settings.SizePlotLine, view.PixelRatio);
    RulesOf(drawn->degree).trace(canvas, view, width, row.color, drawn->a, drawn->b);
}

}  // namespace

std::optional<DrawnRow> ReadRow(const FunctionRow& row, char decimalSeparator)
{
    if (!row.enabled) return std::nullopt;
    const bool hasB = DegreeShows(row.degree, RowPart::BoxB);
    // Empty boxes are sorted out before conversion, which makes an unfilled row one that is not
    // drawn, not an error. An empty b box matters only where the degree shows it.
    if (row.aText.empty() || (hasB && row.bText.empty())) return std::nullopt;
    const DegreeReading& reading = RulesOf(row.degree).reading;
    // Both texts are read before either is narrowed: a bad b text wins over a large a.
    const long double a = reading.value(row.aText, decimalSeparator);
    const long double b = hasB ? reading.value(row.bText, decimalSeparator) : 0;
    return DrawnRow{row.degree, NarrowToSingle(a), NarrowToSingle(b)};
}

void RenderGraph(Canvas& canvas, const TSettings& settings, const ViewGeometry& view,
                 const RowReader& rows, char decimalSeparator)
{
    // The fill must come first because it covers the whole canvas.
    canvas.SetBrushColor(settings.ColorGBack);
    canvas.FillRect(0, 0, view.Width, view.Height);
    canvas.SetPenStyle(PenStyle::Solid);

    DrawGrid(canvas, settings, view);

    canvas.SetPenColor(settings.ColorGXYLine);
    canvas.SetPenWidth(ScaledPenWidth(settings.SizeGXYLine, view.PixelRatio));
    canvas.MoveTo(0, view.OriginY);
    canvas.LineTo(view.Width, view.OriginY);
    canvas.MoveTo(view.OriginX, 0);
    canvas.LineTo(view.OriginX, view.Height);

    canvas.SetFontColor(settings.ColorGMem);
    canvas.SetFontSize(9);
    DrawScaleNumbers(canvas, view);

    // rows(n) is called just before row n is drawn, so after an exception the later rows are not
    // even read.
    for (int n = 1; n <= RowCount; ++n) DrawRow(canvas, settings, view, rows(n), decimalSeparator);
}

void RenderGraph(Canvas& canvas, const Scene& scene)
{
    // Rows() returns a function that refers to the scene, which therefore has to outlive this
    // call.
    RenderGraph(canvas, scene.settings, scene.view, scene.Rows(), scene.decimalSeparator);
}

}  // namespace sorinda
