/*
 * Checks the drawing of a whole graph as a sequence of canvas operations. Render runs RenderGraph
 * on a recording canvas, with rows supplied through the reader of Rows, and the tests cut the
 * recording into background, grid, axes, numbers and curves. GridRun, ExpectedLine and
 * ExpectedParabola build the expected pieces. Since whole sequences are compared, a change in
 * drawing order fails these tests even if the picture looks the same.
 */
#include "core/view/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/base/errors.h"
#include "core/kind/line.h"
#include "core/kind/parabola.h"
#include "support/recording_canvas.h"

namespace sorinda {
namespace {

// The colours all differ, and so do the widths, so an operation that takes the wrong setting shows
// up in the comparison.
TSettings TestSettings()
{
    TSettings s;
    s.ColorGBack = 0x00FFFFFF;
    s.ColorGLine1 = 0x00C0C0C0;
    s.ColorGLine2 = 0x00E0E0E0;
    s.ColorGXYLine = 0x00000080;
    s.ColorGMem = 0x00800000;
    s.SizeGLine1 = 2;
    s.SizeGLine2 = 0;
    s.SizeGXYLine = 3;
    s.SizePlotLine = 4;
    return s;
}

using Ops = std::vector<CanvasOp>;

Ops Slice(const Ops& ops, std::size_t from, std::size_t count)
{
    // A recording that is too short yields a shorter slice, so the comparison fails instead of
    // reading past the end.
    if (from + count > ops.size()) return Ops(ops.begin() + std::min(from, ops.size()), ops.end());
    return Ops(ops.begin() + from, ops.begin() + from + count);
}

// The rows of a picture, and the order in which the renderer asked for them.
struct Rows {
    std::array<FunctionRow, RowCount> rows{};
    std::vector<int> asked;

    RowReader Reader()
    {
        // Row numbers start at 1 and the array at 0. The lambda holds a pointer to this object,
        // which must therefore outlive the reader. The number is noted before the row is fetched.
        return [this](int n) {
            asked.push_back(n);
            return rows.at(static_cast<std::size_t>(n - 1));
        };
    }
};

// The recording is lost if RenderGraph throws, so the failure test below keeps a canvas of its
// own.
Ops Render(const ViewGeometry& view, Rows& rows)
{
    RecordingCanvas canvas;
    RenderGraph(canvas, TestSettings(), view, rows.Reader());
    return canvas.ops;
}

// A grid run: its lines at first, first + step, ... (count lines); odd lines
// are of kind 2, even lines of kind 1.
Ops GridRun(int first, int step, int count, bool vertical, int w, int h)
{
    const TSettings s = TestSettings();
    Ops ops;
    // Counting starts next to the origin, one grid step away, and two steps make a unit. Odd lines
    // thus fall on half units and even lines on whole ones. A negative step runs left or up.
    for (int i = 1; i <= count; ++i) {
        const int at = first + (i - 1) * step;
        const bool odd = i % 2 != 0;
        ops.push_back(CanvasOp::PenWidth(odd ? s.SizeGLine2 : s.SizeGLine1));
        ops.push_back(CanvasOp::PenColor(odd ? s.ColorGLine2 : s.ColorGLine1));
        ops.push_back(vertical ? CanvasOp::MoveTo(at, 0) : CanvasOp::MoveTo(0, at));
        ops.push_back(vertical ? CanvasOp::LineTo(at, h) : CanvasOp::LineTo(w, at));
    }
    return ops;
}

Ops Texts(const Ops& ops)
{
    Ops texts;
    std::copy_if(ops.begin(), ops.end(), std::back_inserter(texts),
                 [](const CanvasOp& op) { return op.kind == CanvasOp::Kind::TextOut; });
    return texts;
}

TEST(RendererTest, DesignSizePicture)
{
    const ViewGeometry view = ComputeGeometry(2, 534, 495, 50, 50);
    Rows rows;
    const Ops ops = Render(view, rows);
    const TSettings s = TestSettings();

    EXPECT_EQ(Slice(ops, 0, 3),
              (Ops{CanvasOp::BrushColor(s.ColorGBack), CanvasOp::FillRect(0, 0, 534, 495),
                   CanvasOp::PenStyle(PenStyle::Solid)}));
    // Skips the background colour, the fill and the pen style; from here on, at moves past each
    // piece once it is checked.
    std::size_t at = 3;
    // The runs go right, left, down and up from the origin (267, 247). To the right, 17 lines end
    // at 282 + 16 · 15 = 522, and one more would be at 537, outside the width of 534.
    for (const Ops& run :
         {GridRun(282, 15, 17, true, 534, 495), GridRun(252, -15, 17, true, 534, 495),
          GridRun(262, 15, 16, false, 534, 495), GridRun(232, -15, 16, false, 534, 495)}) {
        EXPECT_EQ(Slice(ops, at, run.size()), run);
        at += run.size();
    }
    EXPECT_EQ(
        Slice(ops, at, 8),
        (Ops{CanvasOp::PenColor(s.ColorGXYLine), CanvasOp::PenWidth(s.SizeGXYLine),
             CanvasOp::MoveTo(0, 247), CanvasOp::LineTo(534, 247), CanvasOp::MoveTo(267, 0),
             CanvasOp::LineTo(267, 495), CanvasOp::FontColor(s.ColorGMem), CanvasOp::FontSize(9)}));
    at += 8;

    Ops texts = {CanvasOp::TextOut(269, 249, "0")};
    // Numbers sit at fixed offsets from their grid line: 5 pixels left of it for positive x (297 −
    // 5 = 292), 7 for negative x (237 − 7 = 230), and 4 above it on the y axis (277 − 4 = 273).
    const int positiveX[] = {292, 322, 352, 382, 412, 442, 472, 502};
    const int negativeX[] = {230, 200, 170, 140, 110, 80, 50, 20};
    const int negativeY[] = {273, 303, 333, 363, 393, 423, 453, 483};
    const int positiveY[] = {213, 183, 153, 123, 93, 63, 33, 3};
    for (int n = 1; n <= 8; ++n)
        texts.push_back(CanvasOp::TextOut(positiveX[n - 1], 249, std::to_string(n)));
    for (int n = 1; n <= 8; ++n)
        texts.push_back(CanvasOp::TextOut(negativeX[n - 1], 249, std::to_string(-n)));
    for (int n = 1; n <= 8; ++n)
        texts.push_back(CanvasOp::TextOut(269, negativeY[n - 1], std::to_string(-n)));
    for (int n = 1; n <= 8; ++n)
        texts.push_back(CanvasOp::TextOut(269, positiveY[n - 1], std::to_string(n)));
    EXPECT_EQ(Slice(ops, at, texts.size()), texts);
    EXPECT_EQ(ops.size(), at + texts.size()) << "nothing drawn after the numbers";
    // The renderer asks for each of the ten rows once and in order, even when none of them draws a
    // curve.
    EXPECT_EQ(rows.asked, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(RendererTest, GridLinesOnTheEdgesAreDrawnButNotTheirNumbers)
{
    // Origin (60, 50), step 15: lines at x = 0 and x = W, numbers only at 30 and 90.
    const ViewGeometry view = ComputeGeometry(2, 120, 100, 50, 50);
    ASSERT_EQ(view.OriginX, 60);
    Rows rows;
    const Ops ops = Render(view, rows);
    std::size_t at = 3;
    for (const Ops& run :
         {GridRun(75, 15, 4, true, 120, 100), GridRun(45, -15, 4, true, 120, 100),
          GridRun(65, 15, 3, false, 120, 100), GridRun(35, -15, 3, false, 120, 100)}) {
        EXPECT_EQ(Slice(ops, at, run.size()), run);
        at += run.size();
    }
    // The unit lines at 90 and 30 carry numbers, at 90 − 5 = 85 and 30 − 7 = 23. Those at 120 and
    // 0 lie on the edges and have none.
    EXPECT_EQ(Texts(ops), (Ops{CanvasOp::TextOut(62, 52, "0"), CanvasOp::TextOut(85, 52, "1"),
                               CanvasOp::TextOut(23, 52, "-1"), CanvasOp::TextOut(62, 76, "-1"),
                               CanvasOp::TextOut(62, 16, "1")}));
}

// Everything the tracer drew: the operations after the last scale number.
Ops CurveOps(const Ops& ops)
{
    // The search runs backwards, and base() of the found reverse iterator is the position just
    // after that last text. This holds as long as curves draw no text themselves.
    const auto last = std::find_if(ops.rbegin(), ops.rend(), [](const CanvasOp& op) {
        return op.kind == CanvasOp::Kind::TextOut;
    });
    return Ops(last.base(), ops.end());
}

// At 200 % the grid step, the offsets of the numbers and every pen width of the
// settings double; the font stays 9 points (the canvas sets its own resolution).
TEST(RendererTest, ScaledPictureDoublesLengthsAndWidths)
{
    const ViewGeometry view = ComputeGeometry(2, 240, 200, 50, 50, 2.0);
    ASSERT_EQ(view.GridStep, 30);
    Rows rows;
    rows.rows[0] = FunctionRow{true, Degree::One, "0", "0", 0x00123456};
    const Ops ops = Render(view, rows);
    std::size_t at = 3;
    Ops wideGrid;
    for (const Ops& run :
         {GridRun(150, 30, 4, true, 240, 200), GridRun(90, -30, 4, true, 240, 200),
          GridRun(130, 30, 3, false, 240, 200), GridRun(70, -30, 3, false, 240, 200)}) {
        for (CanvasOp op : run) {
            // A width of 0 becomes 2, as a width of 1 would; plain doubling would leave it at 0.
            if (op.kind == CanvasOp::Kind::PenWidth) op.a = op.a == 0 ? 2 : op.a * 2;
            wideGrid.push_back(op);
        }
    }
    EXPECT_EQ(Slice(ops, at, wideGrid.size()), wideGrid);
    at += wideGrid.size();
    EXPECT_EQ(Slice(ops, at, 2),
              (Ops{CanvasOp::PenColor(TestSettings().ColorGXYLine), CanvasOp::PenWidth(6)}));
    // The font size is the last of the eight operations for axes and font, hence the offset of 7.
    EXPECT_EQ(Slice(ops, at + 7, 1), (Ops{CanvasOp::FontSize(9)}));
    EXPECT_EQ(Texts(ops), (Ops{CanvasOp::TextOut(124, 104, "0"), CanvasOp::TextOut(170, 104, "1"),
                               CanvasOp::TextOut(46, 104, "-1"), CanvasOp::TextOut(124, 152, "-1"),
                               CanvasOp::TextOut(124, 32, "1")}));
    const Ops curve = CurveOps(ops);
    // Guards the index below: the pen width is the third operation of a curve, here 4 · 2 = 8.
    ASSERT_GE(curve.size(), 3u);
    EXPECT_EQ(curve[2], CanvasOp::PenWidth(8));
}

// At 125 % the rounded factor is 1: pen widths stay, lengths grow by a quarter.
TEST(RendererTest, QuarterScaleKeepsPenWidths)
{
    const ViewGeometry view = ComputeGeometry(2, 120, 100, 50, 50, 1.25);
    ASSERT_EQ(view.UnitLength, 38);
    Rows rows;
    const Ops ops = Render(view, rows);
    // Each grid line takes four operations, so the first line sets its width at index 3 and the
    // second at index 7.
    EXPECT_EQ(Slice(ops, 3, 1), (Ops{CanvasOp::PenWidth(TestSettings().SizeGLine2)}));
    EXPECT_EQ(Slice(ops, 7, 1), (Ops{CanvasOp::PenWidth(TestSettings().SizeGLine1)}));
    // Each offset is scaled and rounded by itself: 2 · 1.25 = 2.5 becomes 3, 5 · 1.25 = 6.25
    // becomes 6 and 7 · 1.25 = 8.75 becomes 9. With a unit of 38, the number 1 stands at 60 + 38 −
    // 6 = 92.
    EXPECT_EQ(Texts(ops), (Ops{CanvasOp::TextOut(63, 53, "0"), CanvasOp::TextOut(92, 53, "1"),
                               CanvasOp::TextOut(13, 53, "-1"), CanvasOp::TextOut(63, 83, "-1"),
                               CanvasOp::TextOut(63, 7, "1")}));
}

constexpr TColor RowColour = 0x00123456;
constexpr ViewGeometry DesignView = ComputeGeometry(2, 534, 495, 50, 50);

// The expected operations come from DrawLine itself, so the tests that use them check which curve
// is drawn with which coefficients and colour, not the shape of the curve.
Ops ExpectedLine(float a, float b, TColor colour = RowColour)
{
    RecordingCanvas canvas;
    DrawLine(canvas, DesignView, TestSettings().SizePlotLine, colour, a, b);
    return canvas.ops;
}

Ops ExpectedParabola(float a, TColor colour = RowColour)
{
    RecordingCanvas canvas;
    DrawParabola(canvas, DesignView, TestSettings().SizePlotLine, colour, a);
    return canvas.ops;
}

FunctionRow Row(bool enabled, Degree degree, std::string a, std::string b = {},
                TColor colour = RowColour)
{
    return FunctionRow{enabled, degree, std::move(a), std::move(b), colour};
}

// An empty expected list means that the row draws nothing and raises no error.
struct DispatchCase {
    const char* name;
    FunctionRow row;
    Ops expected;

    friend void PrintTo(const DispatchCase& c, std::ostream* out) { *out << c.name; }
};

class RendererRowDispatchTest : public testing::TestWithParam<DispatchCase> {};

TEST_P(RendererRowDispatchTest, DrawsTheRowWithItsConvertedCoefficients)
{
    Rows rows;
    // Index 4 is row 5; the other rows keep their defaults and add nothing to the curve
    // operations.
    rows.rows[4] = GetParam().row;
    EXPECT_EQ(CurveOps(Render(DesignView, rows)), GetParam().expected);
}

constexpr float Inf = std::numeric_limits<float>::infinity();

// A row that is switched off is not converted, so even bad text in it passes. An empty box that
// the degree needs skips the row, but a box of blanks is not empty and counts as 0. An unfinished
// number keeps its readable part: "2e" is 2 and "." is 0. For the second degree, trailing letters
// are ignored and "abc" is 0, whereas the first degree rejects "x" further below.
INSTANTIATE_TEST_SUITE_P(
    Cases, RendererRowDispatchTest,
    testing::Values(
        DispatchCase{"OffDegree1BadText", Row(false, Degree::One, "1,5", "x"), {}},
        DispatchCase{"OffDegree2Overflow", Row(false, Degree::Two, "1e39"), {}},
        DispatchCase{"Degree1EmptyB", Row(true, Degree::One, "2", ""), {}},
        DispatchCase{"Degree1EmptyA", Row(true, Degree::One, "", "2"), {}},
        DispatchCase{"Degree1Blanks", Row(true, Degree::One, " 2 ", "-1"), ExpectedLine(2, -1)},
        DispatchCase{"Degree1Dangling", Row(true, Degree::One, "2e", "."), ExpectedLine(2, 0)},
        DispatchCase{"Degree1Tenth", Row(true, Degree::One, "0.1", "0.1"),
                     ExpectedLine(0.1f, 0.1f)},
        DispatchCase{"Degree2EmptyA", Row(true, Degree::Two, "", "1"), {}},
        DispatchCase{"Degree2BlanksOnly", Row(true, Degree::Two, "  "), ExpectedParabola(0)},
        DispatchCase{"Degree2IgnoresB", Row(true, Degree::Two, "1", "bad"), ExpectedParabola(1)},
        DispatchCase{"Degree2Letters", Row(true, Degree::Two, "abc"), ExpectedParabola(0)},
        DispatchCase{"Degree2Trailing", Row(true, Degree::Two, "  -0.5xyz"),
                     ExpectedParabola(-0.5f)},
        DispatchCase{"Degree2Inf", Row(true, Degree::Two, "INF"), ExpectedParabola(0)},
        DispatchCase{"Degree2MinusInf", Row(true, Degree::Two, "-INF"), ExpectedParabola(-Inf)},
        DispatchCase{"Degree2Tenth", Row(true, Degree::Two, "0.1"), ExpectedParabola(0.1f)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RendererTest, RowsAreDrawnInOrder)
{
    Rows rows;
    rows.rows[0] = Row(true, Degree::Two, "1", "", 0x01);
    rows.rows[9] = Row(true, Degree::One, "1", "0", 0x0A);
    // The two colours tell the curves apart, and joining the lists in this order requires row 1
    // before row 10 with nothing in between.
    Ops expected = ExpectedParabola(1, 0x01);
    const Ops line = ExpectedLine(1, 0, 0x0A);
    expected.insert(expected.end(), line.begin(), line.end());
    EXPECT_EQ(CurveOps(Render(DesignView, rows)), expected);
}

// For every degree, a row needs and reads the b box exactly when its degree switch
// shows it: a hidden b box's text, whatever it is, is passed over.
TEST(RendererTest, EveryDegreeReadsTheBBoxOnlyWhereItsSwitchShowsIt)
{
    for (const DegreeRules& rules : DegreeTable) {
        SCOPED_TRACE(rules.formula);
        // Takes the changes that choosing this degree makes to row 1, the same rules the window's
        // boxes follow, and looks among them for the b box.
        const std::vector<RowChange> changes = DegreeSwitch(DegreeButton(1, rules.degree), false);
        const auto set = [&](RowAction action) {
            return std::ranges::count(changes, RowChange{1, RowPart::BoxB, action});
        };
        // The switch must either show or hide the b box, exactly once; otherwise the value of
        // shown would say nothing about the checks that follow.
        ASSERT_EQ(set(RowAction::Show) + set(RowAction::Hide), 1);
        const bool shown = set(RowAction::Show) == 1;
        EXPECT_EQ(ReadRow(Row(true, rules.degree, "1", ""), '.').has_value(), !shown);
        // A hidden b box gives b = 0 even though its text is "5".
        EXPECT_EQ(ReadRow(Row(true, rules.degree, "1", "5"), '.').value().b, shown ? 5 : 0);
        if (shown) {
            EXPECT_THROW(ReadRow(Row(true, rules.degree, "1", "x"), '.'), EConvertError);
        } else {
            EXPECT_NO_THROW(ReadRow(Row(true, rules.degree, "1", "x"), '.'));
        }
        // The a box is needed at every degree: when it is empty the row yields no value, even with
        // a b present.
        EXPECT_EQ(ReadRow(Row(true, rules.degree, "", "1"), '.'), std::nullopt);
    }
}

struct FailureCase {
    const char* name;
    FunctionRow row;
    std::string message;

    friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

class RendererRowFailureTest : public testing::TestWithParam<FailureCase> {};

// Row 2 fails: row 1 stays drawn, nothing of row 2 is, and row 3 is never read.
TEST_P(RendererRowFailureTest, EndsThePictureAtTheBadRow)
{
    Rows rows;
    rows.rows[0] = Row(true, Degree::Two, "1", "", 0x01);
    rows.rows[1] = GetParam().row;
    rows.rows[2] = Row(true, Degree::Two, "2", "", 0x03);
    // Declared outside the try block so that what was drawn before the exception can still be
    // examined.
    RecordingCanvas canvas;
    try {
        RenderGraph(canvas, TestSettings(), DesignView, rows.Reader());
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
    // The curve of row 1 is complete, and no operation of row 2 follows it, not even a pen change,
    // so conversion comes before drawing.
    EXPECT_EQ(CurveOps(canvas.ops), ExpectedParabola(1, 0x01));
    EXPECT_EQ(rows.asked, (std::vector<int>{1, 2}));
}

const std::string Overflow = "浮動小数点数のオーバーフロー";

// The message quotes the text as typed, blanks included. Both boxes are converted before either is
// narrowed to single precision: 1e39 can be read as a number but exceeds the float limit of about
// 3.4e38, so a bad b is reported ahead of that overflow. When both texts are bad, a is named.
INSTANTIATE_TEST_SUITE_P(
    Cases, RendererRowFailureTest,
    testing::Values(FailureCase{"Comma", Row(true, Degree::One, "1,5", "1"),
                                "'1,5' は浮動小数点数ではありません"},
                    FailureCase{"BadB", Row(true, Degree::One, "1", " 1/2 "),
                                "' 1/2 ' は浮動小数点数ではありません"},
                    FailureCase{"BothBadNamesA", Row(true, Degree::One, "x", "y"),
                                "'x' は浮動小数点数ではありません"},
                    FailureCase{"BIsConvertedBeforeANarrowed", Row(true, Degree::One, "1e39", "y"),
                                "'y' は浮動小数点数ではありません"},
                    FailureCase{"Degree1OverflowA", Row(true, Degree::One, "1e39", "1"), Overflow},
                    FailureCase{"Degree1OverflowB", Row(true, Degree::One, "1", "-1e39"), Overflow},
                    FailureCase{"Degree1ExtendedOnly", Row(true, Degree::One, "1e999", "1"),
                                Overflow},
                    FailureCase{"Degree2Overflow", Row(true, Degree::Two, "1e39"), Overflow}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sorinda
