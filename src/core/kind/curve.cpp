/*
 * Answers questions about a curve of either kind by looking up the rules of its degree and calling
 * through them, so the maths stays with the line and the parabola. LeavingOf takes the turning
 * point from AxesOf and compares the curve's range with an area, while MeetingOf picks whose rules
 * handle a pair. Ordering and visibility work on approximate values only.
 */
#include "core/kind/curve.h"

#include <algorithm>

#include "core/kind/degree.h"

namespace sorinda {

Point Origin() { return {Whole(0), Whole(0)}; }

std::vector<MeetingPoint> FromLeftToRight(std::vector<Point> points)
{
    std::sort(points.begin(), points.end(),
              [](const Point& p, const Point& q) { return p.x.approx < q.x.approx; });
    return {points.begin(), points.end()};
}

Curve Simplest(const Curve& curve)
{
    // ParabolaAxes and ParabolaMeets take a ≠ 0 for granted, and the latter divides by it, so a
    // flat parabola has to become a line first.
    if (!RulesOf(curve.degree).hasB && Sign(curve.a) == 0) return {Degree::One, Whole(0), Whole(0)};
    return curve;
}

long double ApproxX(const MeetingPoint& p)
{
    if (const auto* point = std::get_if<Point>(&p)) return point->x.approx;
    return ToLong(std::get<SurdPoint>(p).x);
}

long double ApproxY(const MeetingPoint& p)
{
    if (const auto* point = std::get_if<Point>(&p)) return point->y.approx;
    return ToLong(std::get<SurdPoint>(p).y);
}

AxisFacts AxesOf(const Curve& curve) { return RulesOf(curve.degree).axes(curve); }

Leaving LeavingOf(const Curve& curve, const Bounds& bounds)
{
    const auto y = [&curve](long double x) {
        return RulesOf(curve.degree).y(curve.a.approx, curve.b.approx, x);
    };
    const long double left = y(bounds.left);
    const long double right = y(bounds.right);
    long double low = std::min(left, right);
    long double high = std::max(left, right);
    // Between the edges a curve can turn only at its vertex, so these three values give its whole
    // range. For y = x² from −1 to 3 the edges give 1 and 9, and the vertex lowers low to 0.
    if (const std::optional<Vertex> vertex = AxesOf(curve).vertex) {
        const long double x = vertex->at.x.approx;
        if (bounds.left <= x && bounds.right >= x) {
            low = std::min(low, y(x));
            high = std::max(high, y(x));
        }
    }
    Leaving leaving;
    leaving.above = low > bounds.top;
    leaving.below = !leaving.above && high < bounds.bottom;
    if (leaving.above || leaving.below) return leaving;
    const auto inside = [&bounds](long double v) { return v >= bounds.bottom && v <= bounds.top; };
    leaving.top = high > bounds.top;
    leaving.bottom = low < bounds.bottom;
    leaving.left = inside(left);
    leaving.right = inside(right);
    return leaving;
}

Meeting MeetingOf(const Curve& p, const Curve& q)
{
    // A degree's rules know only its own degree and lower ones: LineMeets would take a parabola's
    // a for a slope.
    const bool pIsHigher = p.degree >= q.degree;
    const Curve& higher = pIsHigher ? p : q;
    return RulesOf(higher.degree).meet(higher, pIsHigher ? q : p);
}

}  // namespace sorinda
