/*
 * Checks which named points of a scene are listed, in which order and wording, and which one a
 * pointer picks. SceneOf fills the rows of a scene, KeyPointsOf turns it into points with a text
 * and a pixel, and Texts keeps the texts for comparison. The pixel tests turn positions back into
 * graph coordinates, and the nearest-point tests hand the same lists to NearestKeyPoint, which
 * answers with an index into the list.
 */
#include "core/view/key_points.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/view/geometry.h"

namespace sorinda {
namespace {

// The b text stays empty, because a row of the second degree needs only a.
FunctionRow Parabola(const char* a) { return {true, Degree::Two, a, "", 0}; }

FunctionRow Line(const char* a, const char* b) { return {true, Degree::One, a, b, 0}; }

// The design size, both scrollbars at 50, zoom 2: 30 pixels a unit, origin (267, 247),
// x from −8.9 to 8.87, y from −8.23 to 8.23.
const ViewGeometry Design = ComputeGeometry(2, 534, 495, 50, 50);

// Rows 1, 2, ... as given; the rest switched on and empty, as at start.
Scene SceneOf(const std::vector<FunctionRow>& given, const ViewGeometry& view = Design)
{
    Scene scene{view, {}, TSettings{}, '.'};
    // An empty a text gives a row no curve, so the filler rows add no points although they are
    // switched on. Given rows past RowCount would be dropped without a message.
    for (std::size_t i = 0; i < RowCount; ++i)
        scene.rows[i] = i < given.size() ? given[i] : FunctionRow{true, Degree::Two, "", "", 0};
    return scene;
}

std::vector<std::string> Texts(const std::vector<KeyPoint>& points)
{
    std::vector<std::string> texts;
    for (const KeyPoint& p : points) texts.push_back(p.text);
    return texts;
}

struct Case {
    const char* name;
    std::vector<FunctionRow> rows;
    std::vector<std::string> texts;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class KeyPointsList : public ::testing::TestWithParam<Case> {};

TEST_P(KeyPointsList, NamesEveryPointShownOnceInTheDescriptionsOrder)
{
    // Whole vectors are compared, so a missing, repeated or reordered point fails as much as a
    // wrong text does.
    EXPECT_EQ(Texts(KeyPointsOf(SceneOf(GetParam().rows))), GetParam().texts);
}

// The texts write negative numbers with the minus sign −, while the coefficients use the ASCII
// hyphen. Roots solves x² = x + 1, hence (1 ± √5)/2; Tangent solves x² = 2x − 1, that is (x − 1)²
// = 0, one point of contact. In OffThePicture even the meeting points, such as (5, 25) and (3, 9),
// lie above y = 8.23.
INSTANTIATE_TEST_SUITE_P(
    Scenes, KeyPointsList,
    ::testing::Values(
        Case{"WholeMeetingPoints",
             {Parabola("1"), Line("1", "2")},
             {"関数 1 の頂点 (0, 0)", "関数 2 と x 軸の交点 (−2, 0)", "関数 2 と y 軸の交点 (0, 2)",
              "関数 1 と関数 2 の交点 (−1, 1)", "関数 1 と関数 2 の交点 (2, 4)"}},
        Case{"Roots",
             {Parabola("1"), Line("1", "1")},
             {"関数 1 の頂点 (0, 0)", "関数 2 と x 軸の交点 (−1, 0)", "関数 2 と y 軸の交点 (0, 1)",
              "関数 1 と関数 2 の交点 ((1 − √5)/2, (3 − √5)/2) ≈ (−0.62, 0.38)",
              "関数 1 と関数 2 の交点 ((1 + √5)/2, (3 + √5)/2) ≈ (1.62, 2.62)"}},
        Case{"Tangent",
             {Parabola("1"), Line("2", "-1")},
             {"関数 1 の頂点 (0, 0)", "関数 2 と x 軸の交点 (1/2, 0)",
              "関数 2 と y 軸の交点 (0, −1)", "関数 1 と関数 2 の接点 (1, 1)"}},
        Case{"ParallelLines",
             {Line("1", "1"), Line("1", "-1")},
             {"関数 1 と x 軸の交点 (−1, 0)", "関数 1 と y 軸の交点 (0, 1)",
              "関数 2 と x 軸の交点 (1, 0)", "関数 2 と y 軸の交点 (0, −1)"}},
        Case{"EqualLines",
             {Line("2", "2"), Line("2", "2.0")},
             {"関数 1、関数 2 と x 軸の交点 (−1, 0)", "関数 1、関数 2 と y 軸の交点 (0, 2)"}},
        Case{"OffThePicture",
             {Line("1", "20"), Parabola("1"), Line("0", "9")},
             {"関数 2 の頂点 (0, 0)"}},
        Case{"SharedAxisCrossing",
             {Line("1", "1"), Line("2", "1")},
             {"関数 1 と x 軸の交点 (−1, 0)", "関数 1、関数 2 と y 軸の交点 (0, 1)",
              "関数 2 と x 軸の交点 (−1/2, 0)"}},
        Case{"SharedVertex", {Parabola("1"), Parabola("2")}, {"関数 1 と関数 2 の頂点 (0, 0)"}},
        Case{"VertexOnALineThroughTheOrigin",
             {Parabola("1"), Line("2", "0")},
             {"関数 1 の頂点、関数 2 が通る原点 (0, 0)", "関数 1 と関数 2 の交点 (2, 4)"}},
        Case{"TouchingTheXAxisLine",
             {Parabola("-1"), Line("0", "0")},
             {"関数 1 の頂点、関数 1 と関数 2 の接点 (0, 0)"}},
        Case{"ThreeRowsThroughOnePoint",
             {Line("1", "1"), Line("-1", "3"), Line("3", "-1")},
             {"関数 1 と x 軸の交点 (−1, 0)", "関数 1 と y 軸の交点 (0, 1)",
              "関数 2 と x 軸の交点 (3, 0)", "関数 2 と y 軸の交点 (0, 3)",
              "関数 3 と x 軸の交点 (1/3, 0)", "関数 3 と y 軸の交点 (0, −1)",
              "関数 1、関数 2 と関数 3 の交点 (1, 2)"}},
        Case{"HiddenRowLeftOut",
             {Parabola("1"), {false, Degree::One, "1", "1", 0}},
             {"関数 1 の頂点 (0, 0)"}},
        Case{"NothingDrawn", {}, {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Each point stands at the pixel whose graph coordinates it has, at every scale.
TEST(KeyPoints, StandAtTheirPixelsAtEveryScale)
{
    for (const double factor : {1.0, 1.25, 1.5, 2.0}) {
        const ViewGeometry view = ComputeGeometry(2, 801, 743, 50, 50, factor);
        const auto points = KeyPointsOf(SceneOf({Parabola("1"), Line("1", "2")}, view));
        // Stops the test on a wrong count, since the loop below indexes graph by the position in
        // points and graph has five entries.
        ASSERT_EQ(points.size(), 5u) << factor;
        const std::vector<std::pair<int, int>> graph = {{0, 0}, {-2, 0}, {0, 2}, {-1, 1}, {2, 4}};
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Exact comparison works because the five points have whole coordinates: a whole
            // number of units is a whole number of pixels at every scale, so the division leaves
            // no remainder.
            EXPECT_EQ(GraphX(view, points[i].pixel.x), graph[i].first) << factor << " " << i;
            EXPECT_EQ(GraphY(view, points[i].pixel.y), graph[i].second) << factor << " " << i;
        }
    }
}

TEST(KeyPoints, APixelOfTheEdgeIsShownAndOneBeyondIsNot)
{
    // x runs from −267/30 to 267/30 − 1/30: x = −8.9 lies on the left edge's pixel.
    EXPECT_EQ(Texts(KeyPointsOf(SceneOf({Line("10", "89")}))),
              std::vector<std::string>{"関数 1 と x 軸の交点 (−89/10, 0)"});
    // The zero is now x = −9, at pixel 267 − 9 · 30 = −3, left of the picture. The crossing with
    // the y axis at 90 is far above it, so nothing remains.
    EXPECT_TRUE(KeyPointsOf(SceneOf({Line("10", "90")})).empty());
}

TEST(KeyPoints, ARowThatStopsTheRepaintEndsTheList)
{
    // Row 2 has an a that is no number. Row 3 is valid and would add axis crossings and meeting
    // points with row 1, but the list keeps only what came before the bad row.
    EXPECT_EQ(Texts(KeyPointsOf(SceneOf({Parabola("1"), Line("x", "1"), Line("1", "1")}))),
              std::vector<std::string>{"関数 1 の頂点 (0, 0)"});
}

// y = x² and y = −x − 1, which do not meet: the vertex, (−1, 0) and (0, −1).
TEST(NearestKeyPoint, TheNearestWithinReachTheFirstOfEquals)
{
    for (const double factor : {1.0, 1.5, 2.0}) {
        const ViewGeometry view = ComputeGeometry(2, 801, 743, 50, 50, factor);
        const auto points = KeyPointsOf(SceneOf({Parabola("1"), Line("-1", "-1")}, view));
        const int u = view.UnitLength;
        const int ox = view.OriginX;
        const int oy = view.OriginY;
        // The field found is an index into points: 0 is the vertex, 1 is (−1, 0) and 2 is (0, −1).
        struct Probe {
            int x;
            int y;
            int reach;
            std::optional<std::size_t> found;
        };
        // Pixel y grows downwards, so (ox − u, oy + u) is the graph point (−1, −1), which is u
        // pixels from both axis crossings and further from the vertex. The reach counts device
        // pixels and includes its limit, whatever the scale.
        const Probe probes[] = {
            {ox, oy, 0, 0},                     // on the vertex
            {ox + 6, oy, 6, 0},                 // at the reach
            {ox + 7, oy, 6, std::nullopt},      // a pixel beyond
            {ox + 4, oy - 4, 6, 0},             // 32 within 36
            {ox + 5, oy + 4, 6, std::nullopt},  // 41 beyond 36
            {ox - u, oy + u, u, 1},             // (−1, 0) and (0, −1) as near: the first
            {ox - u + 1, oy + u, u, 2},         // (0, −1) a pixel nearer
            {ox - u, oy + u, u - 1, std::nullopt},
        };
        for (const Probe& p : probes)
            EXPECT_EQ(NearestKeyPoint(points, p.x, p.y, p.reach), p.found)
                << factor << " at " << p.x - ox << ", " << p.y - oy << " reach " << p.reach;
    }
}

TEST(NearestKeyPoint, NoneInAnEmptyList) { EXPECT_EQ(NearestKeyPoint({}, 0, 0, 6), std::nullopt); }

}  // namespace
}  // namespace sorinda
