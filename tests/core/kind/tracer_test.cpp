/*
 * Records the canvas operations of the two drawing functions and checks the traced curve column by
 * column. The helpers draw onto a fresh recording canvas, verify the general shape of the output
 * and hand back its segments, right half first and then left. A segment that ends k columns from
 * the origin ends d rows above it, where d is the curve's height in pixels truncated toward zero.
 * At zoom 2 one unit is 30 pixels, so a parabola gives d = a·k²/30 and a line d = a·k + 30b. The
 * later tables cover non-finite and huge coefficients.
 */
#include "core/kind/tracer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <set>
#include <vector>

#include "core/kind/line.h"
#include "core/kind/parabola.h"
#include "core/view/geometry.h"
#include "support/recording_canvas.h"

namespace sorinda {
namespace {

constexpr TColor Colour = 0x00123456;
constexpr int PenWidth = 3;
constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// 534 x 495, both scrollbars at 50: origin (267, 247).
ViewGeometry DesignView(int zoom = 2, int position1 = 50)
{
    return ComputeGeometry(zoom, 534, 495, position1, 50);
}

// Checks the pen set-up and that every other operation is a move-to and
// line-to pair one column wide, each half starting on the y axis and every
// other segment starting where the one before it ended; returns the segments.
std::vector<Segment> CheckedSegments(const RecordingCanvas& canvas, const ViewGeometry& view)
{
    const std::vector<CanvasOp> pen = {CanvasOp::PenColor(Colour),
                                       CanvasOp::PenStyle(PenStyle::Solid),
                                       CanvasOp::PenWidth(PenWidth)};
    EXPECT_EQ(std::vector<CanvasOp>(canvas.ops.begin(), canvas.ops.begin() + 3), pen);
    const std::vector<Segment> segments = canvas.Segments();
    // Three pen operations plus a move-to and a line-to per segment must account for everything
    // recorded, so a stray extra operation shows up here.
    EXPECT_EQ(canvas.ops.size(), 3 + 2 * segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Segment& s = segments[i];
        // The left half is traced away from the origin, so its x falls; the absolute value covers
        // both directions.
        EXPECT_EQ(std::abs(s.x1 - s.x0), 1) << i << ": " << s;
        // A start on the origin column opens a new half, which has no predecessor to join. The i
        // == 0 part forces the very first segment through the same check, even if it starts
        // elsewhere.
        if (s.x0 == view.OriginX || i == 0) {
            EXPECT_EQ(s.x0, view.OriginX) << i;
            continue;
        }
        EXPECT_EQ(s.x0, segments[i - 1].x1) << i;
        EXPECT_EQ(s.y0, segments[i - 1].y1) << i;
    }
    return segments;
}

std::vector<Segment> Parabola(const ViewGeometry& view, float a)
{
    RecordingCanvas canvas;
    DrawParabola(canvas, view, PenWidth, Colour, a);
    return CheckedSegments(canvas, view);
}

std::vector<Segment> Line(const ViewGeometry& view, float a, float b)
{
    RecordingCanvas canvas;
    DrawLine(canvas, view, PenWidth, Colour, a, b);
    return CheckedSegments(canvas, view);
}

// A row of a table of cases: a parabola of a, or the line of a and b.
std::vector<Segment> Trace(const ViewGeometry& view, bool parabola, float a, float b)
{
    return parabola ? Parabola(view, a) : Line(view, a, b);
}

TEST(TracerTest, NegativePenWidthIsPassedOnAsItIs)
{
    RecordingCanvas canvas;
    // CheckedSegments can't be used here because it expects the constant PenWidth; the width is
    // the third recorded operation.
    DrawParabola(canvas, DesignView(), -2, Colour, 1.0f);
    EXPECT_EQ(canvas.ops[2], CanvasOp::PenWidth(-2));
}

TEST(TracerTest, ParabolaOfOneStopsOnBothSidesAfterLeavingTheTop)
{
    const std::vector<Segment> s = Parabola(DesignView(), 1.0f);
    // Each side has 87 segments. At k = 86, d = 7396/30 truncates to 246, which is row 1 and still
    // visible; at k = 87, d = 252 gives row −5. That segment is drawn before the half ends, so the
    // curve reaches the edge of the picture.
    ASSERT_EQ(s.size(), 174u);
    // Up to k = 5 the height is at most 25/30 of a pixel, which truncates to 0.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s[i], (Segment{267 + i, 247, 268 + i, 247}));
    EXPECT_EQ(s[5], (Segment{272, 247, 273, 246}));
    EXPECT_EQ(s[29], (Segment{296, 219, 297, 217}));
    EXPECT_EQ(s[85], (Segment{352, 7, 353, 1}));
    EXPECT_EQ(s[86], (Segment{353, 1, 354, -5}));
    EXPECT_EQ(s[87], (Segment{267, 247, 266, 247}));
    EXPECT_EQ(s[173], (Segment{181, 1, 180, -5}));
    // d(k) for k = 6, 10, 29, 30, 86, 87.
    for (const auto& [k, d] : std::vector<std::pair<int, int>>{
             {6, 1}, {10, 3}, {29, 28}, {30, 30}, {86, 246}, {87, 252}})
        EXPECT_EQ(s[k - 1].y1, 247 - d) << k;
    // The origin is at column 267, so the mirror image of column x is 534 − x.
    for (int i = 0; i < 87; ++i)
        EXPECT_EQ(s[87 + i], (Segment{534 - s[i].x0, s[i].y0, 534 - s[i].x1, s[i].y1})) << i;
}

TEST(TracerTest, DownwardParabolaGoesOnAtRowHAndStopsBelowIt)
{
    const std::vector<Segment> s = Parabola(DesignView(), -0.5f);
    ASSERT_EQ(s.size(), 246u);
    EXPECT_EQ(s[7].y1, 248);
    // At k = 122, d = −14884/60 truncates to −248, so the row is 495, equal to the height. That
    // doesn't stop the trace yet; k = 123 gives row 499 and does. Each side therefore has 123
    // segments.
    EXPECT_EQ(s[121].y1, 495);
    EXPECT_EQ(s[122], (Segment{389, 495, 390, 499}));
    EXPECT_EQ(s[123], (Segment{267, 247, 266, 247}));
    EXPECT_EQ(s[245], (Segment{145, 495, 144, 499}));
}

TEST(TracerTest, LineTruncatesTowardZeroOnBothSides)
{
    const std::vector<Segment> s = Line(DesignView(), 0.5f, 1.0f);
    ASSERT_EQ(s.size(), 534u);
    EXPECT_EQ(s[0], (Segment{267, 217, 268, 217}));
    EXPECT_EQ(s[1].y1, 216);
    EXPECT_EQ(s[2].y1, 216);
    // At k = 267 the height is 133.5 + 30 = 163.5, cut to 163, hence row 247 − 163 = 84.
    EXPECT_EQ(s[266], (Segment{533, 84, 534, 84}));
    EXPECT_EQ(s[267], (Segment{267, 217, 266, 218}));
    EXPECT_EQ(s[268].y1, 218);
    EXPECT_EQ(s[269].y1, 219);
    // At k = −267 the height is −133.5 + 30 = −103.5. Truncation gives −103 and row 350; rounding
    // down would give 351.
    EXPECT_EQ(s[533], (Segment{1, 350, 0, 350}));
}

// The pixel value d of every column offset k, read back from the segment ends.
std::vector<std::pair<int, int>> Samples(const std::vector<Segment>& segments,
                                         const ViewGeometry& view)
{
    std::vector<std::pair<int, int>> samples;
    // Only segment ends are read, so k = 0 isn't among the samples. Rows grow downward, hence the
    // subtraction from OriginY to make d positive above the axis.
    for (const Segment& s : segments)
        samples.emplace_back(s.x1 - view.OriginX, view.OriginY - s.y1);
    return samples;
}

TEST(TracerTest, IdentityLineFallsAHairShortAtSomeOffsetsOnlyAtZoomTwo)
{
    // At these offsets dividing by 30 and multiplying back lands just under the whole number, and
    // truncation loses a full pixel: k = 63 gives 62 and k = −63 gives −62. At zoom 0 no offset is
    // affected. The set depends on the exact order and precision of the arithmetic.
    const std::set<int> shortOffsets = {63, 125, 126, 127, 250, 252, 254};
    const ViewGeometry zoom2 = DesignView(2);
    const auto samples2 = Samples(Line(zoom2, 1.0f, 0.0f), zoom2);
    ASSERT_EQ(samples2.size(), 534u);
    for (const auto& [k, d] : samples2) {
        const int expected = shortOffsets.count(std::abs(k)) ? k - (k > 0 ? 1 : -1) : k;
        EXPECT_EQ(d, expected) << "k = " << k;
    }
    const ViewGeometry zoom0 = DesignView(0);
    const auto samples0 = Samples(Line(zoom0, 1.0f, 0.0f), zoom0);
    ASSERT_EQ(samples0.size(), 534u);
    for (const auto& [k, d] : samples0) EXPECT_EQ(d, k);
}

TEST(TracerTest, OriginOnAnEdgeDrawsOnlyOneHalf)
{
    // Scroll position 100 puts the origin at column 534 and position 0 at column 0. One half then
    // has no columns and the other covers all 534.
    const std::vector<Segment> atRight = Line(DesignView(2, 100), 0.5f, 1.0f);
    ASSERT_EQ(atRight.size(), 534u);
    EXPECT_EQ(atRight.front(), (Segment{534, 217, 533, 218}));
    EXPECT_EQ(atRight.back().x1, 0);

    const std::vector<Segment> atLeft = Line(DesignView(2, 0), 0.5f, 1.0f);
    ASSERT_EQ(atLeft.size(), 534u);
    EXPECT_EQ(atLeft.front(), (Segment{0, 217, 1, 217}));
    EXPECT_EQ(atLeft.back().x1, 534);
}

struct FlatCase {
    const char* name;
    bool parabola;
    float a;
    float b;

    friend void PrintTo(const FlatCase& c, std::ostream* out) { *out << c.name; }
};

class TracerFlatTest : public testing::TestWithParam<FlatCase> {};

// Infinite or NaN heights are drawn as 0, on row 247, so the curve stays in view and neither half
// stops early. Huge finite values behave differently; see the extreme cases.
TEST_P(TracerFlatTest, RunsAlongTheXAxisOverTheFullWidth)
{
    const FlatCase& c = GetParam();
    const ViewGeometry view = DesignView();
    const std::vector<Segment> s = Trace(view, c.parabola, c.a, c.b);
    ASSERT_EQ(s.size(), 534u);
    for (const Segment& segment : s) {
        EXPECT_EQ(segment.y0, 247);
        EXPECT_EQ(segment.y1, 247);
    }
    EXPECT_EQ(s[266].x1, 534);
    EXPECT_EQ(s[533].x1, 0);
}

// The last argument turns the case names into test names, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, TracerFlatTest,
                         testing::Values(FlatCase{"ParabolaZero", true, 0.0f, 0.0f},
                                         FlatCase{"ParabolaInf", true, Inf, 0.0f},
                                         FlatCase{"ParabolaMinusInf", true, -Inf, 0.0f},
                                         FlatCase{"ParabolaNaN", true, NaN, 0.0f},
                                         FlatCase{"LineZero", false, 0.0f, 0.0f},
                                         FlatCase{"LineNaN", false, NaN, NaN},
                                         FlatCase{"LineInf", false, Inf, -Inf}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ExtremeCase {
    const char* name;
    bool parabola;
    float a;
    float b;
    std::size_t segments;
    std::size_t index;  // a segment whose end row is checked
    int row;

    friend void PrintTo(const ExtremeCase& c, std::ostream* out) { *out << c.name; }
};

class TracerExtremeTest : public testing::TestWithParam<ExtremeCase> {};

TEST_P(TracerExtremeTest, FinishesWithRowsHeldWithin32Bits)
{
    const ExtremeCase& c = GetParam();
    const ViewGeometry view = DesignView();
    const std::vector<Segment> s = Trace(view, c.parabola, c.a, c.b);
    ASSERT_EQ(s.size(), c.segments);
    EXPECT_EQ(s[c.index].y1, c.row);
}

// The height is held at INT_MAX, and subtracting that from row 247 still fits in an int. Downward
// the sum 247 + INT_MAX would not, so those rows are held at INT_MAX itself.
constexpr int Top = 247 - INT_MAX;

// For a = 1e10 the first column already gives d = 1e10/30 = 333333333, so each half of a parabola
// ends after one segment. Lines run on over all 534 columns however far outside they are. Slope
// 1e7 passes the int range by k = 267, where d would be 2.67e9. Indexes from 267 on belong to the
// left half: index 300 is k = −34.
INSTANTIATE_TEST_SUITE_P(
    Cases, TracerExtremeTest,
    testing::Values(ExtremeCase{"Parabola1e10", true, 1e10f, 0, 2, 0, 247 - 333333333},
                    ExtremeCase{"Parabola1e30", true, 1e30f, 0, 2, 1, Top},
                    ExtremeCase{"ParabolaMinus1e30", true, -1e30f, 0, 2, 0, INT_MAX},
                    ExtremeCase{"ParabolaFltMax", true, FLT_MAX, 0, 2, 1, Top},
                    ExtremeCase{"Slope1e7", false, 1e7f, 0, 534, 266, Top},
                    ExtremeCase{"Slope1e7Left", false, 1e7f, 0, 534, 533, INT_MAX},
                    ExtremeCase{"Intercept3e38", false, 0, 3e38f, 534, 0, Top},
                    ExtremeCase{"InterceptMinus3e38", false, 0, -3e38f, 534, 533, INT_MAX},
                    ExtremeCase{"SlopeFltMax", false, FLT_MAX, -FLT_MAX, 534, 300, INT_MAX}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sorinda
