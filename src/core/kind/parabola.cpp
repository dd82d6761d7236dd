/*
 * Draws y = a·x² in two halves from the origin, and finds where it meets the axes, another
 * parabola or a line. ParabolaMeetsLine tries for exact crossings first, as rationals or in the
 * form u + v·√r, and falls back to approximate points when a number is not exact or a step gives
 * no result.
 */
#include "core/kind/parabola.h"

#include <cmath>

#include "core/kind/degree.h"
#include "core/kind/tracer.h"

namespace sorinda {

namespace {

// Where the parabola y = a·x² (a ≠ 0) meets the line y = c·x + d.
Meeting ParabolaMeetsLine(const Number& a, const Number& c, const Number& d)
{
    const Number two = Whole(2);
    // From a·x² − c·x − d = 0, hence the plus sign. For y = x² and y = x + 2 it is 1 + 8 = 9, and
    // the crossings (1 ± 3) / 2 are −1 and 2.
    const Number discriminant = c * c + Whole(4) * a * d;
    const auto on = [&](const Number& x) { return Point{x, c * x + d}; };
    if (Sign(discriminant) < 0) return {Meeting::Way::Apart, {}};
    if (Sign(discriminant) == 0) return {Meeting::Way::Touch, {on(c / (two * a))}};
    if (discriminant.exact && a.exact && c.exact && d.exact) {
        const Rational delta = *discriminant.exact;
        // An empty result here or from SquareParts leads on to the approximate crossings below.
        if (const auto product = Mul(delta.num, delta.den)) {
            if (const auto parts = SquareParts(*product)) {
                const auto [k, r] = *parts;
                // √(n/m) = √(n·m)/m = k·√r/m.
                const Number u = c / (two * a);
                // For y = x² and y = x + 1 the discriminant is 5, so k = 1, r = 5 and u = v = 1/2:
                // the crossings lie at (1 ± √5) / 2.
                const Number v = Exact(*MakeRational(k, delta.den)) / (two * a);
                if (r == 1) return {Meeting::Way::Cross, FromLeftToRight({on(u - v), on(u + v)})};
                if (u.exact && v.exact) {
                    // v is negative when a is, so its size is taken: −|v| then gives the left
                    // point and |v| the right one, and the pair needs no sorting.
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
    // A negative a swaps which root is the smaller, so the points are sorted.
    return {Meeting::Way::Cross, FromLeftToRight({approxOn((c.approx - root) / twoA),
                                                  approxOn((c.approx + root) / twoA)})};
}

}  // namespace

void DrawParabola(Canvas& canvas, const ViewGeometry& view, int plotLineWidth, TColor color,
                  float a)
{
    SetPen(canvas, plotLineWidth, color);
    const long double u = view.UnitLength;
    // Column k is k / u graph units from the axis, and the result is scaled back to pixels: with u
    // = 50 and a = 1, k = 100 gives 2² · 50 = 200.
    const auto valueAt = [u, a](int k) {
        const long double t = k / u;
        return ParabolaY(a, 0, t) * u;
    };
    TraceHalf(canvas, view, 0, 1, view.Width - view.OriginX, true, valueAt);
    TraceHalf(canvas, view, 0, -1, view.OriginX, true, valueAt);
}

AxisFacts ParabolaAxes(const Curve& parabola)
{
    // With a ≠ 0 the vertex and both axis crossings are the origin. A zero a would be reported as
    // opening down.
    return {Vertex{Origin(), Sign(parabola.a) > 0 ? 1 : -1}, false, {Origin()}, Origin()};
}

Meeting ParabolaMeets(const Curve& parabola, const Curve& other)
{
    if (other.degree == Degree::Two)
        return Same(parabola.a, other.a) ? Meeting{Meeting::Way::Same, {}}
                                         : Meeting{Meeting::Way::AtVertex, {Origin()}};
    return ParabolaMeetsLine(parabola.a, other.a, other.b);
}

}  // namespace sorinda
