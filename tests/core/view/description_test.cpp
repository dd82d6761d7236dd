/*
 * Checks the Japanese text that DescribeGraph produces for a set of rows and a view. Parabola and
 * Line build rows from typed texts, and Describe fills up the remaining rows and hands them over
 * through a lookup by row number. The Case table compares the whole description in the design
 * view, so a change of wording shows up in many cases at once. Separate tests vary the view: two
 * check the visible range and points outside it, and the last looks for one sentence about the
 * origin in each combination of view and rows.
 */
#include "core/view/description.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace sorinda {
namespace {

// `row` counts from 1 and picks the colour, so it must equal the place the row takes in the list
// given to Describe: the expected texts pair function 1 with ライム, 2 with 黄色 and 3 with 赤.
FunctionRow Parabola(const char* a, int row)
{
    return {true, Degree::Two, a, "", RowColors[static_cast<std::size_t>(row - 1)].color};
}

FunctionRow Line(const char* a, const char* b, int row)
{
    return {true, Degree::One, a, b, RowColors[static_cast<std::size_t>(row - 1)].color};
}

// Rows 1, 2, ... as given; the rest switched on and empty, as at start.
std::string Describe(const std::vector<FunctionRow>& given, const ViewGeometry& view)
{
    std::array<FunctionRow, RowCount> rows{};
    for (std::size_t i = 0; i < RowCount; ++i) {
        // A filler row is switched on but has no text, and the expected descriptions do not
        // mention it. Rows given beyond RowCount would be dropped.
        rows[i] = i < given.size() ? given[i] : FunctionRow{true, Degree::Two, "", "", 0};
    }
    // The lookup gets numbers from 1, the array counts from 0. With at(), a number outside 1 to
    // RowCount throws instead of reading past the array.
    return DescribeGraph(view, [&rows](int n) { return rows.at(static_cast<std::size_t>(n - 1)); });
}

// The design size, both scrollbars at 50, zoom 2: 30 pixels a unit, origin (267, 247).
const ViewGeometry Design = ComputeGeometry(2, 534, 495, 50, 50);
// Follows from Design by pixel: the left edge is −267/30 = −8.9, and the last column, 533, gives
// (533 − 267)/30 = 8.87. Vertically 247/30 = 8.23 both ways, as the last line is 494. It closes
// the description, without a line break.
const std::string DesignArea = "表示範囲: x は −8.9 から 8.87、y は −8.23 から 8.23。";

struct Case {
    const char* name;
    std::vector<FunctionRow> rows;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Failures then show the case name rather than the bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class DescriptionTest : public testing::TestWithParam<Case> {};

TEST_P(DescriptionTest, SaysWhatIsDrawn)
{
    EXPECT_EQ(Describe(GetParam().rows, Design), GetParam().expected);
}

const std::string Square =
    "関数 1（ライム）: y = x²。頂点は原点 (0, 0) "
    "で、上に開いています。上端で表示範囲の外に出ます。\n";

// The edges follow from the range: y = 0.1x² is only 7.9 at x = −8.9, so it leaves at the sides,
// while y = x + 2 leaves at the top and, with y = −6.9, at the left. Meeting points follow the
// discriminant: x² = 2x − 1 gives 0 and touches, x² = x − 1 gives −3 and never meets, x² = x + 1
// gives 5 and is written with √5. In BadRowStopsTheRepaint the switched-off row 2 holds bad texts
// without stopping anything; row 3 does. Case names become test names, so they must be unique and
// hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Pictures, DescriptionTest,
    testing::Values(
        Case{"Empty", {}, "描かれている関数はありません。\n" + DesignArea},
        Case{"ParabolaAndLineInTwoWholePoints",
             {Parabola("1", 1), Line("1", "2", 2)},
             Square +
                 "関数 2（黄色）: y = x + 2。x 軸と (−2, 0)、y 軸と (0, 2) で交わります。"
                 "上端、左端で表示範囲の外に出ます。\n"
                 "関数 1 と関数 2 は (−1, 1) と (2, 4) で交わります。\n" +
                 DesignArea},
        Case{"ParabolaAndLineInFractions",
             {Parabola("2", 1), Line("1", "1", 2)},
             "関数 1（ライム）: y = 2x²。頂点は原点 (0, 0) "
             "で、上に開いています。上端で表示範囲の外に出ます。\n"
             "関数 2（黄色）: y = x + 1。x 軸と (−1, 0)、y 軸と (0, 1) で交わります。"
             "上端、左端で表示範囲の外に出ます。\n"
             "関数 1 と関数 2 は (−1/2, 1/2) と (1, 2) で交わります。\n" +
                 DesignArea},
        // Decimals as typed: 0.09 + 4 · 0.1 · 0.4 = 0.25, a square, where floats miss it.
        Case{"DecimalCoefficientsMeetExactly",
             {Parabola("0.1", 1), Line("0.3", "0.4", 2)},
             "関数 1（ライム）: y = 0.1x²。頂点は原点 (0, 0) で、上に開いています。"
             "左端、右端で表示範囲の外に出ます。\n"
             "関数 2（黄色）: y = 0.3x + 0.4。x 軸と (−4/3, 0)、y 軸と (0, 2/5) で交わります。"
             "左端、右端で表示範囲の外に出ます。\n"
             "関数 1 と関数 2 は (−1, 1/10) と (4, 8/5) で交わります。\n" +
                 DesignArea},
        Case{"ParabolaAndLineInSquareRoots",
             {Parabola("1", 1), Line("1", "1", 2)},
             Square +
                 "関数 2（黄色）: y = x + 1。x 軸と (−1, 0)、y 軸と (0, 1) で交わります。"
                 "上端、左端で表示範囲の外に出ます。\n"
                 "関数 1 と関数 2 は ((1 − √5)/2, (3 − √5)/2) と ((1 + √5)/2, (3 + √5)/2) "
                 "で交わります。\n" +
                 DesignArea},
        Case{"RootsOfAHorizontalLine",
             {Parabola("1", 1), Line("0", "8", 2)},
             Square +
                 "関数 2（黄色）: y = 8。x 軸に平行で、y 軸と (0, 8) で交わります。"
                 "左端、右端で表示範囲の外に出ます。\n"
                 "関数 1 と関数 2 は (−2√2, 8) と (2√2, 8) で交わります。\n" +
                 DesignArea},
        Case{"TangentLine",
             {Parabola("1", 1), Line("2", "-1", 2)},
             Square +
                 "関数 2（黄色）: y = 2x − 1。x 軸と (1/2, 0)、y 軸と (0, −1) で交わります。"
                 "上端、下端で表示範囲の外に出ます。\n"
                 "関数 1 と関数 2 は (1, 1) で接します。\n" +
                 DesignArea},
        Case{"ParabolaAndLineApart",
             {Parabola("1", 1), Line("1", "-1", 2)},
             Square +
                 "関数 2（黄色）: y = x − 1。x 軸と (1, 0)、y 軸と (0, −1) で交わります。"
                 "下端、右端で表示範囲の外に出ます。\n"
                 "関数 1 と関数 2 は交わりません。\n" +
                 DesignArea},
        Case{"ParallelLines",
             {Line("2", "1", 1), Line("2", "-3", 2)},
             "関数 1（ライム）: y = 2x + 1。x 軸と (−1/2, 0)、y 軸と (0, 1) で交わります。"
             "上端、下端で表示範囲の外に出ます。\n"
             "関数 2（黄色）: y = 2x − 3。x 軸と (3/2, 0)、y 軸と (0, −3) で交わります。"
             "上端、下端で表示範囲の外に出ます。\n"
             "関数 1 と関数 2 は平行で、交わりません。\n" +
                 DesignArea},
        Case{"TheSameLineTwice",
             {Line("0.5", "1", 1), Line(" 0.50", "1.0 ", 2)},
             "関数 1（ライム）: y = 0.5x + 1。x 軸と (−2, 0)、y 軸と (0, 1) で交わります。"
             "左端、右端で表示範囲の外に出ます。\n"
             "関数 2（黄色）: y = 0.5x + 1。x 軸と (−2, 0)、y 軸と (0, 1) で交わります。"
             "左端、右端で表示範囲の外に出ます。\n"
             "関数 1 と関数 2 は重なっています。\n" +
                 DesignArea},
        Case{"LinesCrossing",
             {Line("1", "0", 1), Line("-1", "3", 2)},
             "関数 1（ライム）: y = x。原点 (0, 0) を通ります。上端、下端で表示範囲の外に出ます。\n"
             "関数 2（黄色）: y = −x + 3。x 軸と (3, 0)、y 軸と (0, 3) で交わります。"
             "上端、右端で表示範囲の外に出ます。\n"
             "関数 1 と関数 2 は (3/2, 3/2) で交わります。\n" +
                 DesignArea},
        Case{"RowOffThePicture",
             {Line("0", "20", 1), Parabola("-0.5", 2)},
             "関数 1（ライム）: y = 20。x 軸に平行で、y 軸と (0, 20)（表示範囲の外） で交わります。"
             "表示範囲より上にあり、見えません。\n"
             "関数 2（黄色）: y = −0.5x²。頂点は原点 (0, 0) で、下に開いています。"
             "下端で表示範囲の外に出ます。\n"
             "関数 1 と関数 2 は交わりません。\n" +
                 DesignArea},
        Case{"BadRowStopsTheRepaint",
             {Parabola("1", 1),
              {false, Degree::One, "x", "y", RowColors[1].color},
              Line("1", "abc", 3),
              Line("1", "2", 4)},
             Square +
                 "関数 3（赤）で描画が止まりました: 'abc' は浮動小数点数ではありません.\n"
                 "関数 4 から後は描かれていません。\n" +
                 DesignArea},
        Case{"OverflowStopsTheRepaint",
             {Parabola("1e39", 1)},
             "関数 1（ライム）で描画が止まりました: 浮動小数点数のオーバーフロー.\n"
             "関数 2 から後は描かれていません。\n" +
                 DesignArea},
        // A parabola's text reads leniently: "1/2" is 1, "abc" is 0, the line y = 0.
        Case{"ParabolaTextsAsRead",
             {Parabola("1/2", 1), Parabola("abc", 2), Parabola("-INF", 3)},
             Square +
                 "関数 2（黄色）: y = 0。x 軸と重なっています。左端、右端で表示範囲の外に出ます。\n"
                 "関数 3（赤）: a が有限の数でないため、x 軸の上に描かれています。"
                 "左端、右端で表示範囲の外に出ます。\n"
                 "関数 1 と関数 2 は (0, 0) で接します。\n"
                 "関数 1 と関数 3 は (0, 0) で接します。\n"
                 "関数 2 と関数 3 は重なっています。\n" +
                 DesignArea},
        Case{"TwoParabolas",
             {Parabola("1", 1), Parabola("-2", 2), Parabola("1.0", 3)},
             Square +
                 "関数 2（黄色）: y = −2x²。頂点は原点 (0, 0) で、下に開いています。"
                 "下端で表示範囲の外に出ます。\n"
                 "関数 3（赤）: y = x²。頂点は原点 (0, 0) で、上に開いています。"
                 "上端で表示範囲の外に出ます。\n"
                 "関数 1 と関数 2 は原点 (0, 0) で接します。\n"
                 "関数 1 と関数 3 は重なっています。\n"
                 "関数 2 と関数 3 は原点 (0, 0) で接します。\n" +
                 DesignArea},
        // Too many digits for exact fractions: decimals with two places.
        Case{"ManyDigitsFallBackToDecimals",
             {Parabola("1", 1), Line("0.1234567890123456789012345678901234567", "1", 2)},
             Square +
                 "関数 2（黄色）: y = 0.123457x + 1。x 軸と (約 −8.10, 0)、"
                 "y 軸と (0, 1) で交わります。左端、右端で表示範囲の外に出ます。\n"
                 "関数 1 と関数 2 は (約 −0.94, 約 0.88) と (約 1.06, 約 1.13) で交わります。\n" +
                 DesignArea}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// In the first view the origin is at (0, 123): 533/10 = 53.3 to the right, 12.3 up and (494 −
// 123)/10 = 37.1 down. In the second it is at (400, 371): 400/46 = 8.6957 is written 8.70, with
// its zero because it is rounded, whereas the exact −8.9 of the design view has none.
TEST(DescriptionAreaTest, FollowsZoomPanAndScale)
{
    // Zoom 0 (10 pixels a unit), origin at the left edge and the top quarter.
    EXPECT_EQ(Describe({}, ComputeGeometry(0, 534, 495, 0, 25)),
              "描かれている関数はありません。\n"
              "表示範囲: x は 0 から 53.3、y は −37.1 から 12.3。");
    // At 150 %, in device pixels: a grid step of 23, 46 pixels to a unit.
    EXPECT_EQ(Describe({}, ComputeGeometry(2, 801, 743, 50, 50, 1.5)),
              "描かれている関数はありません。\n"
              "表示範囲: x は −8.70 から 8.70、y は −8.07 から 8.07。");
}

// The lines meet where x = 2x − 10, at (10, 10), past the right edge at 8.87 and the top at 8.23.
// The crossing (0, −10) is marked too, but (5, 0) is inside and stays bare.
TEST(DescriptionAreaTest, MeetingPointsOutsideTheAreaAreMarked)
{
    EXPECT_EQ(
        Describe({Line("1", "0", 1), Line("2", "-10", 2)}, Design),
        "関数 1（ライム）: y = x。原点 (0, 0) を通ります。上端、下端で表示範囲の外に出ます。\n"
        "関数 2（黄色）: y = 2x − 10。x 軸と (5, 0)、y 軸と (0, −10)（表示範囲の外） で交わります。"
        "下端、右端で表示範囲の外に出ます。\n"
        "関数 1 と関数 2 は (10, 10)（表示範囲の外） で交わります。\n" +
            DesignArea);
}

// The views the origin is named in: the design view, the origin on two edges (inside)
// and past each of the four.
struct OriginView {
    const char* name;
    ViewGeometry view;
    // Whether the origin counts as visible, and so whether the mark is left out.
    bool inside;
};

// A scrollbar at 0 puts the origin on pixel 0, which is still inside; at 100 it falls just past
// the last pixel. The last two views are written out by hand to place the origin at −30, one unit
// beyond the left or top edge.
const OriginView OriginViews[] = {
    {"Inside", Design, true},
    {"OnTheLeftEdge", ComputeGeometry(2, 534, 495, 0, 50), true},
    {"OnTheTopEdge", ComputeGeometry(2, 534, 495, 50, 0), true},
    {"RightOfThePicture", ComputeGeometry(2, 534, 495, 100, 50), false},
    {"BelowThePicture", ComputeGeometry(2, 534, 495, 50, 100), false},
    {"LeftOfThePicture", {534, 495, 15, 30, -30, 247, 1.0}, false},
    {"AboveThePicture", {534, 495, 15, 30, 267, -30, 1.0}, false},
};

// A sentence that names the origin, "@" where the mark of a point outside goes.
struct OriginSentence {
    const char* name;
    std::vector<FunctionRow> rows;
    // Must hold one "@", directly after the coordinates, where the mark is expected.
    std::string sentence;
};

// The kinds of sentence in which (0, 0) can turn up: a vertex, a line through it, and a touching
// point with and without the word 原点.
const OriginSentence OriginSentences[] = {
    {"Vertex", {Parabola("1", 1)}, "頂点は原点 (0, 0)@ で、上に開いています。"},
    {"LineThroughTheOrigin", {Line("1", "0", 1)}, "原点 (0, 0)@ を通ります。"},
    {"ParabolasTouching",
     {Parabola("1", 1), Parabola("-1", 2)},
     "関数 1 と関数 2 は原点 (0, 0)@ で接します。"},
    {"TangentAlongTheXAxis",
     {Parabola("1", 1), Line("0", "0", 2)},
     "関数 1 と関数 2 は (0, 0)@ で接します。"},
};

class DescriptionOriginTest
    : public testing::TestWithParam<std::tuple<OriginView, OriginSentence>> {};

TEST_P(DescriptionOriginTest, MarksTheOriginOutsideTheArea)
{
    const auto& [view, sentence] = GetParam();
    std::string expected = sentence.sentence;
    // The mark replaces "@", or nothing does when the origin is inside. A sentence without "@"
    // would make replace throw, because find then returns npos.
    expected.replace(expected.find('@'), 1, view.inside ? "" : "（表示範囲の外）");
    const std::string description = Describe(sentence.rows, view.view);
    // Only the one sentence is searched for, since the edges and the visible range around it
    // change with the view. The full description is printed on failure.
    EXPECT_NE(description.find(expected), std::string::npos) << description;
}

INSTANTIATE_TEST_SUITE_P(Views, DescriptionOriginTest,
                         testing::Combine(testing::ValuesIn(OriginViews),
                                          testing::ValuesIn(OriginSentences)),
                         [](const auto& info) {
                             // Joins both names, as in "OnTheLeftEdgeVertex", so each pair of view
                             // and sentence gets its own test name as long as the names within
                             // each table differ.
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace sorinda
