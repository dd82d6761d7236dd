#include "core/kind/curve.h"

#include <algorithm>
#include <cmath>

#include "core/kind/degree.h"

namespace sorinda {

namespace {

Point Origin() { return {Whole(0), Whole(0)}; }

std::vector<MeetingPoint> FromLeftToRight(std::vector<Point> points)
{
    std::sort(points.begin(), points.end(),
              [](const Point& p, const Point& q) { return p.x.approx < q.x.approx; });
    return {points.begin(), points.end()};
}

// Where the parabola y = a·x² (a ≠ 0) meets the line y = c·x + d.
Meeting ParabolaMeetsLine(const Number& a, const Number& c, const Number& d)
{
    const Number two = Whole(2);
    const Number discriminant = c * c + Whole(4) * a * d;
    const auto on = [&](const Number& x) { return Point{x, c * x + d}; };
    if (Sign(discriminant) < 0) return {Meeting::Way::Apart, {}};
    if (Sign(discriminant) == 0) return {Meeting::Way::Touch, {on(c / (two * a))}};
    if (discriminant.exact && a.exact && c.exact && d.exact) {
        const Rational delta = *discriminant.exact;
        if (const auto product = Mul(delta.num, delta.den)) {
            if (const auto parts = SquareParts(*product)) {
                const auto [k, r] = *parts;
                // √(n/m) = √(n·m)/m = k·√r/m.
                const Number u = c / (two * a);
                const Number v = Exact(*MakeRational(k, delta.den)) / (two * a);
                if (r == 1) return {Meeting::Way::Cross, FromLeftToRight({on(u - v), on(u + v)})};
                if (u.exact && v.exact) {
                    const Rational far = {Abs(v.exact->num), v.exact->den};
                    const Rational near = Negated(far);
                    const Number yu = c * u + d;
                    const Number yNear = c * Exact(near);
                    const Number yFar = c * Exact(far);
                    if (yu.exact && yNear.exact && yFar.exact) {
                        return {Meeting::Way::Cross,
                                {SurdPoint{{*u.exact, near, r}, {*yu.exact, *yNear.exact, r}},
                                 SurdPoint{{*u.exact, far, r}, {*yu.exact, *yFar.exact, r}}}};
                    }
                }
            }
        }
    }
    const long double root = std::sqrt(discriminant.approx);
    const long double twoA = 2 * a.approx;
    const auto approxOn = [&](long double x) {
        return Point{Approx(x), Approx(c.approx * x + d.approx)};
    };
    return {Meeting::Way::Cross, FromLeftToRight({approxOn((c.approx - root) / twoA),
                                                  approxOn((c.approx + root) / twoA)})};
}

}  // namespace

Curve Simplest(const Curve& curve)
{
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
    const bool pIsHigher = p.degree >= q.degree;
    const Curve& higher = pIsHigher ? p : q;
    return RulesOf(higher.degree).meet(higher, pIsHigher ? q : p);
}

AxisFacts LineAxes(const Curve& line)
{
    AxisFacts facts;
    facts.onXAxis = Sign(line.a) == 0 && Sign(line.b) == 0;
    if (facts.onXAxis) return facts;
    facts.yCrossing = Point{Whole(0), line.b};
    if (Sign(line.a) != 0) facts.xCrossings.push_back({-line.b / line.a, Whole(0)});
    return facts;
}

AxisFacts ParabolaAxes(const Curve& parabola)
{
    return {Vertex{Origin(), Sign(parabola.a) > 0 ? 1 : -1}, false, {Origin()}, Origin()};
}

Meeting LineMeets(const Curve& line, const Curve& other)
{
    if (Same(line.a, other.a))
        return {Same(line.b, other.b) ? Meeting::Way::Same : Meeting::Way::Parallel, {}};
    const Number x = (other.b - line.b) / (line.a - other.a);
    return {Meeting::Way::Cross, {Point{x, line.a * x + line.b}}};
}

Meeting ParabolaMeets(const Curve& parabola, const Curve& other)
{
    if (other.degree == Degree::Two)
        return Same(parabola.a, other.a) ? Meeting{Meeting::Way::Same, {}}
                                         : Meeting{Meeting::Way::AtVertex, {Origin()}};
    return ParabolaMeetsLine(parabola.a, other.a, other.b);
}

}  // namespace sorinda
