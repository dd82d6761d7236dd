// The curve tracer with any single-precision coefficients (infinities, NaN and
// the extremes included), any pen width and drawing surfaces up to 8192 x 8192:
// each call ends within 3 + 2·(W + 1) canvas operations, sets the pen first,
// joins neighbouring columns from the y axis outwards, and draws the shape the
// function has (a monotone line, a parabola symmetric about the y axis).
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "check.h"
#include "core/base/canvas.h"
#include "core/kind/line.h"
#include "core/kind/parabola.h"
#include "core/view/geometry.h"

namespace {

using sorinda::Canvas;
using sorinda::TColor;
using sorinda::ViewGeometry;
using sorinda::fuzz::Check;

struct Point {
    int x;
    int y;
    bool operator==(const Point&) const = default;
};

// Checks the order of operations as they come and stops a run that exceeds
// the bound at once, so that a trace that would not end is caught as well.
class TracingCanvas : public Canvas {
public:
    TracingCanvas(TColor color, int width, long bound) : color_(color), width_(width), bound_(bound)
    {
    }

    void SetPenColor(TColor color) override
    {
        Count();
        Check(operations_ == 1 && color == color_, "the pen colour comes first");
    }
    void SetPenStyle(sorinda::PenStyle style) override
    {
        Count();
        Check(operations_ == 2 && style == sorinda::PenStyle::Solid, "then the solid style");
    }
    void SetPenWidth(int width) override
    {
        Count();
        Check(operations_ == 3 && width == width_, "then the plot line width");
    }
    void MoveTo(int x, int y) override
    {
        Count();
        Check(operations_ > 3 && operations_ % 2 == 0, "a move-to opens each segment");
        start_ = {x, y};
    }
    void LineTo(int x, int y) override
    {
        Count();
        Check(operations_ > 3 && operations_ % 2 == 1, "a line-to closes each segment");
        starts.push_back(start_);
        ends.push_back({x, y});
    }
    void SetBrushColor(TColor) override { Check(false, "the tracer never sets the brush"); }
    void FillRect(int, int, int, int) override { Check(false, "the tracer never fills"); }
    void SetFontColor(TColor) override { Check(false, "the tracer never sets the font"); }
    void SetFontSize(int) override { Check(false, "the tracer never sets the font"); }
    void TextOut(int, int, std::string_view) override { Check(false, "the tracer never writes"); }

    long Operations() const { return operations_; }

    std::vector<Point> starts;
    std::vector<Point> ends;

private:
    void Count() { Check(++operations_ <= bound_, "a call ends within 3 + 2(W + 1) operations"); }

    TColor color_;
    int width_;
    long bound_;
    long operations_ = 0;
    Point start_{0, 0};
};

// The rows of one half, checked to step one column at a time outwards from
// (OriginX, first row), each segment starting where the one before ended.
std::vector<int> HalfRows(const TracingCanvas& canvas, std::size_t from, std::size_t count,
                          int step, const ViewGeometry& view, int firstRow)
{
    std::vector<int> rows;
    Point previous{view.OriginX, firstRow};
    for (std::size_t n = 0; n < count; ++n) {
        const Point start = canvas.starts[from + n];
        const Point end = canvas.ends[from + n];
        Check(start == previous, "a segment starts at the previous sample");
        Check(end.x == start.x + step, "each segment spans one column outwards");
        rows.push_back(end.y);
        previous = end;
    }
    return rows;
}

bool Outside(int row, const ViewGeometry& view) { return row > view.Height || row < 0; }

// A parabola half runs until a segment ends above or below the surface.
std::size_t ParabolaHalfLength(const TracingCanvas& canvas, std::size_t from, int step,
                               std::size_t columns, const ViewGeometry& view)
{
    for (std::size_t n = 0; n < columns; ++n) {
        if (from + n >= canvas.ends.size()) return n;
        if (canvas.ends[from + n].x != canvas.starts[from + n].x + step) return n;
        if (Outside(canvas.ends[from + n].y, view)) return n + 1;
    }
    return columns;
}

template <typename Rows>
void CheckMonotone(const Rows& rows, int direction)
{
    for (std::size_t n = 1; n < rows.size(); ++n) {
        if (direction > 0) Check(rows[n] <= rows[n - 1], "rows fall monotonically");
        if (direction < 0) Check(rows[n] >= rows[n - 1], "rows rise monotonically");
        if (direction == 0) Check(rows[n] == rows[n - 1], "rows stay level");
    }
}

void CheckParabola(const TracingCanvas& canvas, const ViewGeometry& view, float a)
{
    const std::size_t right = static_cast<std::size_t>(view.Width - view.OriginX);
    const std::size_t left = static_cast<std::size_t>(view.OriginX);
    const std::size_t rightLength = ParabolaHalfLength(canvas, 0, 1, right, view);
    Check(canvas.ends.size() >= rightLength, "the right half comes first");
    const std::size_t leftLength = canvas.ends.size() - rightLength;
    Check(leftLength <= left, "the left half reaches column 0 at most");

    const std::vector<int> rightRows = HalfRows(canvas, 0, rightLength, 1, view, view.OriginY);
    const std::vector<int> leftRows =
        HalfRows(canvas, rightLength, leftLength, -1, view, view.OriginY);
    for (const std::vector<int>* rows : {&rightRows, &leftRows}) {
        for (std::size_t n = 0; n + 1 < rows->size(); ++n)
            Check(!Outside((*rows)[n], view), "a half goes on while it stays on the surface");
    }
    Check(rightLength == right || (!rightRows.empty() && Outside(rightRows.back(), view)),
          "the right half ends outside");
    Check(leftLength == left || (!leftRows.empty() && Outside(leftRows.back(), view)),
          "the left half ends outside");

    for (std::size_t n = 0; n < std::min(rightRows.size(), leftRows.size()); ++n)
        Check(rightRows[n] == leftRows[n], "the halves mirror each other");
    // Away from the origin the curve only climbs (a > 0) or only falls (a < 0);
    // an infinite or NaN coefficient gives pixel values 0, like a = 0.
    const int direction = !std::isfinite(a) ? 0 : a > 0 ? 1 : a < 0 ? -1 : 0;
    for (const std::vector<int>* half : {&rightRows, &leftRows}) {
        std::vector<int> rows{view.OriginY};
        rows.insert(rows.end(), half->begin(), half->end());
        CheckMonotone(rows, direction);
    }
}

void CheckLine(const TracingCanvas& canvas, const ViewGeometry& view, float a)
{
    const std::size_t right = static_cast<std::size_t>(view.Width - view.OriginX);
    const std::size_t left = static_cast<std::size_t>(view.OriginX);
    Check(canvas.ends.size() == right + left, "a line runs to both side edges");
    if (canvas.ends.empty()) return;
    const int firstRow = canvas.starts.front().y;
    if (left > 0) Check(canvas.starts[right].y == firstRow, "both halves start at the intercept");
    const std::vector<int> rightRows = HalfRows(canvas, 0, right, 1, view, firstRow);
    const std::vector<int> leftRows = HalfRows(canvas, right, left, -1, view, firstRow);

    if (!std::isfinite(a)) {
        // Every column but the y axis's has the pixel value 0.
        for (const std::vector<int>* half : {&rightRows, &leftRows})
            for (const int row : *half)
                Check(row == view.OriginY, "a non-finite slope gives the x axis");
        return;
    }
    // From the left edge to the right edge the rows follow the slope's sign.
    std::vector<int> rows(leftRows.rbegin(), leftRows.rend());
    rows.push_back(firstRow);
    rows.insert(rows.end(), rightRows.begin(), rightRows.end());
    CheckMonotone(rows, a > 0 ? 1 : a < 0 ? -1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const float a = std::bit_cast<float>(input.ConsumeIntegral<std::uint32_t>());
    const float b = std::bit_cast<float>(input.ConsumeIntegral<std::uint32_t>());
    const int width = input.ConsumeIntegralInRange(0, 8192);
    const int height = input.ConsumeIntegralInRange(0, 8192);
    const int zoom = input.ConsumeIntegralInRange(0, sorinda::MaxZoomIndex);
    const int position1 = input.ConsumeIntegralInRange(0, 100);
    const int position2 = input.ConsumeIntegralInRange(0, 100);
    const int penWidth = input.ConsumeIntegral<int>();
    const TColor color = input.ConsumeIntegral<TColor>();
    const bool parabola = input.ConsumeBool();

    const ViewGeometry view = sorinda::ComputeGeometry(zoom, width, height, position1, position2);
    TracingCanvas canvas(color, penWidth, 3 + 2 * (static_cast<long>(width) + 1));
    if (parabola) {
        sorinda::DrawParabola(canvas, view, penWidth, color, a);
        CheckParabola(canvas, view, a);
    } else {
        sorinda::DrawLine(canvas, view, penWidth, color, a, b);
        CheckLine(canvas, view, a);
    }
    Check(canvas.Operations() >= 3, "the pen is set at every call");
    return 0;
}
