#include "core/exact/number.h"

namespace sorinda {

namespace {

template <typename ExactOp, typename ApproxOp>
Number Combine(const Number& a, const Number& b, ExactOp exactOp, ApproxOp approxOp)
{
    if (a.exact && b.exact) {
        if (const std::optional<Rational> r = exactOp(*a.exact, *b.exact)) return Exact(*r);
    }
    return Approx(approxOp(a.approx, b.approx));
}

}  // namespace

Number Exact(Rational r) { return {r, ToLong(r)}; }

Number Whole(Int v) { return Exact(Rational{v, 1}); }

Number Approx(long double v) { return {std::nullopt, v}; }

Number operator+(const Number& a, const Number& b)
{
    return Combine(a, b, Add, [](long double x, long double y) { return x + y; });
}

Number operator-(const Number& a)
{
    if (!a.exact) return Approx(-a.approx);
    return Exact(Negated(*a.exact));
}

Number operator-(const Number& a, const Number& b) { return a + -b; }

Number operator*(const Number& a, const Number& b)
{
    return Combine(a, b, Times, [](long double x, long double y) { return x * y; });
}

Number operator/(const Number& a, const Number& b)
{
    return Combine(a, b, Quotient, [](long double x, long double y) { return x / y; });
}

int Sign(const Number& n)
{
    if (n.exact) return Sign(*n.exact);
    return n.approx < 0 ? -1 : n.approx > 0 ? 1 : 0;
}

bool Same(const Number& a, const Number& b) { return Sign(a - b) == 0; }

}  // namespace sorinda
