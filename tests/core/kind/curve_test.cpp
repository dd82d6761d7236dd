/*
 * Builds lines y = ax + b and parabolas y = ax² from small rationals and checks what is computed
 * from them: where two curves meet, where one crosses the axes, and by which edges it leaves a
 * rectangle. Meeting points are turned into one comparable form, so rational and surd results
 * share a table. Approximate coefficients are tested separately, with equality of long doubles,
 * which makes the order of operations in the expected formulas matter. The last test ties the
 * table's y values to the arithmetic of the tracer.
 */
#include "core/kind/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <vector>

#include "core/kind/degree.h"

namespace sorinda {
namespace {

// The result is dereferenced unchecked, so pass only a numerator and denominator that MakeRational
// accepts. The tests keep to small numbers and nonzero denominators.
Rational R(Int num, Int den = 1) { return *MakeRational(num, den); }

Curve Line(Rational a, Rational b) { return {Degree::One, Exact(a), Exact(b)}; }
Curve Parabola(Rational a) { return {Degree::Two, Exact(a), Number{}}; }

// An exact point of rationals, or of surds u + v·√r.
struct ExactPoint {
    Rational x;
    Rational y;
    // A rational point leaves the two roots and r at their defaults in both the expected and the
    // found value, so the comparison then rests on x and y alone.
    Rational xRoot{};
    Rational yRoot{};
    Int r = 1;
};

std::optional<ExactPoint> ExactOf(const MeetingPoint& point)
{
    if (const auto* p = std::get_if<Point>(&point)) {
        // A coordinate known only approximately has no exact value, and one such coordinate is
        // enough to make the whole point inexact.
        if (!p->x.exact || !p->y.exact) return std::nullopt;
        return ExactPoint{*p->x.exact, *p->y.exact};
    }
    const SurdPoint& s = std::get<SurdPoint>(point);
    // ExactPoint has room for one r, so both coordinates must share it. On the line y = 1 the y
    // coordinate therefore still carries r = 2, with a zero factor before the root.
    if (s.x.r != s.y.r) return std::nullopt;
    return ExactPoint{s.x.u, s.y.u, s.x.v, s.y.v, s.x.r};
}

bool operator==(const ExactPoint& p, const ExactPoint& q)
{
    return p.x == q.x && p.y == q.y && p.xRoot == q.xRoot && p.yRoot == q.yRoot && p.r == q.r;
}

struct MeetingCase {
    const char* name;
    Curve p;
    Curve q;
    Meeting::Way way;
    std::vector<ExactPoint> points;
};

void PrintTo(const MeetingCase& c, std::ostream* out) { *out << c.name; }

class KindMeetingTest : public testing::TestWithParam<MeetingCase> {};

// Every pair is tried in both orders, and swapping the curves must change neither the way they
// meet nor the order of the points, which runs from the smaller x to the larger. The size is
// asserted first because the loop indexes meeting.points by the expected count.
TEST_P(KindMeetingTest, GivesTheMeetingPointsExactly)
{
    const MeetingCase& c = GetParam();
    for (const auto& [p, q] : {std::pair{c.p, c.q}, std::pair{c.q, c.p}}) {
        const Meeting meeting = MeetingOf(p, q);
        EXPECT_EQ(meeting.way, c.way);
        ASSERT_EQ(meeting.points.size(), c.points.size());
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            const std::optional<ExactPoint> point = ExactOf(meeting.points[i]);
            ASSERT_TRUE(point.has_value()) << i;
            EXPECT_TRUE(*point == c.points[i]) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KindMeetingTest,
    testing::Values(
        MeetingCase{"LinesCross",
                    Line(R(1), R(1)),
                    Line(R(-1), R(2)),
                    Meeting::Way::Cross,
                    {{R(1, 2), R(3, 2)}}},
        MeetingCase{
            "ParallelLines", Line(R(2), R(1)), Line(R(2), R(-1)), Meeting::Way::Parallel, {}},
        MeetingCase{"SameLine", Line(R(1, 2), R(1)), Line(R(1, 2), R(1)), Meeting::Way::Same, {}},
        MeetingCase{"ParabolasAtTheirVertex",
                    Parabola(R(1)),
                    Parabola(R(-2)),
                    Meeting::Way::AtVertex,
                    {{R(0), R(0)}}},
        MeetingCase{"SameParabola", Parabola(R(3, 4)), Parabola(R(3, 4)), Meeting::Way::Same, {}},
        MeetingCase{
            "ParabolaAboveALine", Parabola(R(1)), Line(R(0), R(-1)), Meeting::Way::Apart, {}},
        MeetingCase{"LineTouchesParabola",
                    Parabola(R(1)),
                    Line(R(2), R(-1)),
                    Meeting::Way::Touch,
                    {{R(1), R(1)}}},
        MeetingCase{"RationalCrossings",
                    Parabola(R(1)),
                    Line(R(1), R(2)),
                    Meeting::Way::Cross,
                    {{R(-1), R(1)}, {R(2), R(4)}}},
        // x² = x + 1: x = (1 ∓ √5)/2, y = x + 1 = (3 ∓ √5)/2.
        MeetingCase{
            "SurdCrossings",
            Parabola(R(1)),
            Line(R(1), R(1)),
            Meeting::Way::Cross,
            {{R(1, 2), R(3, 2), R(-1, 2), R(-1, 2), 5}, {R(1, 2), R(3, 2), R(1, 2), R(1, 2), 5}}},
        // x²/2 = 2: x = ∓2, exact through the square root of 4.
        MeetingCase{"HorizontalLineOnAHalfParabola",
                    Parabola(R(1, 2)),
                    Line(R(0), R(2)),
                    Meeting::Way::Cross,
                    {{R(-2), R(2)}, {R(2), R(2)}}},
        // 2x² = 1: x = ∓√2/2, on the line y = 1.
        MeetingCase{"SurdWithoutARationalPart",
                    Parabola(R(2)),
                    Line(R(0), R(1)),
                    Meeting::Way::Cross,
                    {{R(0), R(1), R(-1, 2), R(0), 2}, {R(0), R(1), R(1, 2), R(0), 2}}}));

TEST(KindMeetingTest, FallsBackToApproximationsBeyondExactDigits)
{
    const Curve line{Degree::One, Approx(0.1L), Approx(3.0L)};
    const Meeting meeting = MeetingOf(Parabola(R(1)), line);
    ASSERT_EQ(meeting.way, Meeting::Way::Cross);
    ASSERT_EQ(meeting.points.size(), 2U);
    // Solves x² = 0.1x + 3: the root of 12.01 is about 3.466, so x is about −1.683 and 1.783. The
    // results are compared without a tolerance, so these formulas must keep the same grouping as
    // the tested code; an algebraically equal form may differ in the last bit.
    const long double root = std::sqrt(0.1L * 0.1L + 4 * 1.0L * 3.0L);
    EXPECT_EQ(ApproxX(meeting.points[0]), (0.1L - root) / 2);
    EXPECT_EQ(ApproxX(meeting.points[1]), (0.1L + root) / 2);
    // The expected y comes from the line's equation, not from squaring x, since the two can round
    // differently.
    EXPECT_EQ(ApproxY(meeting.points[1]), 0.1L * ((0.1L + root) / 2) + 3.0L);
    EXPECT_EQ(ExactOf(meeting.points[0]), std::nullopt);
}

TEST(KindAxesTest, GivesVertexAndCrossingsByKind)
{
    const AxisFacts parabola = AxesOf(Parabola(R(-1, 2)));
    ASSERT_TRUE(parabola.vertex.has_value());
    // The opening is the sign of a, so −1/2 gives −1.
    EXPECT_EQ(parabola.vertex->opening, -1);
    EXPECT_EQ(parabola.vertex->at.x.exact, R(0));
    EXPECT_EQ(parabola.vertex->at.y.exact, R(0));

    const AxisFacts line = AxesOf(Line(R(2), R(-3)));
    EXPECT_FALSE(line.vertex.has_value());
    ASSERT_EQ(line.xCrossings.size(), 1U);
    // 2x − 3 = 0 gives x = 3/2.
    EXPECT_EQ(line.xCrossings[0].x.exact, R(3, 2));
    ASSERT_TRUE(line.yCrossing.has_value());
    EXPECT_EQ(line.yCrossing->y.exact, R(-3));

    const AxisFacts flat = AxesOf(Line(R(0), R(5)));
    // A level line off the axis has no x crossing but still meets the y axis.
    EXPECT_TRUE(flat.xCrossings.empty());
    EXPECT_EQ(flat.yCrossing->y.exact, R(5));

    // The line y = 0 meets the x axis everywhere, so it is reported by a flag instead of by a
    // crossing.
    EXPECT_TRUE(AxesOf(Line(R(0), R(0))).onXAxis);
}

TEST(KindAxesTest, AFlatParabolaIsTheXAxis)
{
    // With a = 0 the parabola degenerates to y = 0 and must become a line before its axis facts
    // are asked for. Other curves keep their degree or coefficients, as the two checks below show.
    const Curve flat = Simplest(Parabola(R(0)));
    EXPECT_EQ(flat.degree, Degree::One);
    EXPECT_TRUE(AxesOf(flat).onXAxis);
    EXPECT_EQ(Simplest(Line(R(0), R(2))).b.exact, R(2));
    EXPECT_EQ(Simplest(Parabola(R(1, 3))).degree, Degree::Two);
}

struct LeavingCase {
    const char* name;
    Curve curve;
    Leaving expected;
};

void PrintTo(const LeavingCase& c, std::ostream* out) { *out << c.name; }

class KindLeavingTest : public testing::TestWithParam<LeavingCase> {};

bool operator==(const Leaving& p, const Leaving& q)
{
    return p.above == q.above && p.below == q.below && p.top == q.top && p.bottom == q.bottom &&
           p.left == q.left && p.right == q.right;
}

TEST_P(KindLeavingTest, SaysWhereTheCurveLeavesTheArea)
{
    // The bounds are given as lowest x, highest x, lowest y, highest y.
    const Bounds area{-8.9L, 8.87L, -8.23L, 8.23L};
    EXPECT_TRUE(LeavingOf(GetParam().curve, area) == GetParam().expected);
}

// The heights at the two ends decide the edges. For y = x + 1 the left end is at −7.9, still
// inside, so the curve leaves by the left; the right end is at 9.87, above 8.23, so it leaves by
// the top. For y = x²/100 the ends are near 0.79, inside on both sides.
INSTANTIATE_TEST_SUITE_P(
    Cases, KindLeavingTest,
    testing::Values(
        // Wholly above, wholly below; then by the top, bottom, left and right edges.
        LeavingCase{"ParabolaUp", Parabola(R(1)), {false, false, true, false, false, false}},
        LeavingCase{"FlatParabolaOnBothSides",
                    Parabola(R(1, 100)),
                    {false, false, false, false, true, true}},
        LeavingCase{
            "LineThroughLeftAndTop", Line(R(1), R(1)), {false, false, true, false, true, false}},
        LeavingCase{
            "FlatLineBothSides", Line(R(0), R(1)), {false, false, false, false, true, true}},
        LeavingCase{"LineAbove", Line(R(0), R(9)), {true, false, false, false, false, false}},
        LeavingCase{"ParabolaDown", Parabola(R(-1)), {false, false, false, true, false, false}},
        LeavingCase{"LineBelow", Line(R(0), R(-9)), {false, true, false, false, false, false}}));

TEST(KindLeavingTest, ReachesDownToTheVertexBetweenTheEnds)
{
    // Both ends lie above the area; the vertex between them lies below it.
    const Bounds area{-8.9L, 8.87L, 1.0L, 8.23L};
    EXPECT_TRUE(LeavingOf(Parabola(R(1)), area) ==
                (Leaving{false, false, true, true, false, false}));
    // Over x from 1 to 2 the curve rises from 1 to 4, short of the lower bound 5, so it counts as
    // wholly below and no edge flag is set.
    const Bounds right{1.0L, 2.0L, 5.0L, 8.0L};
    EXPECT_TRUE(LeavingOf(Parabola(R(1)), right) ==
                (Leaving{false, true, false, false, false, false}));
}

TEST(KindTableTest, YIsWhatTheTracerComputes)
{
    // The tracer's values at column k: ((t·a)·t)·u and ((t·a) + b)·u with t = k/u.
    const long double t = 7.0L / 30;
    const float a = 0.3F;
    const float b = -1.7F;
    EXPECT_EQ(RulesOf(Degree::Two).y(a, b, t), (t * a) * t);
    EXPECT_EQ(RulesOf(Degree::One).y(a, b, t), (t * a) + b);
}

}  // namespace
}  // namespace sorinda
