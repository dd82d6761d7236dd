#include "core/view/description.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/color_names.h"
#include "core/base/errors.h"

namespace sorinda {

namespace {

__extension__ typedef __int128 Int;

// Every exact value stays below this size, so that signs flip and products of two
// checked values cannot wrap; a value beyond it falls back to an approximation.
constexpr Int Limit = Int{1} << 120;

bool Fits(Int v) { return v > -Limit && v < Limit; }

std::optional<Int> Mul(Int a, Int b)
{
    Int r = 0;
    if (__builtin_mul_overflow(a, b, &r) || !Fits(r)) return std::nullopt;
    return r;
}

Int Abs(Int v) { return v < 0 ? -v : v; }

Int Gcd(Int a, Int b)
{
    a = Abs(a);
    b = Abs(b);
    while (b != 0) a = std::exchange(b, a % b);
    return a;
}

// A fraction in lowest terms with a positive denominator.
struct Rational {
    Int num = 0;
    Int den = 1;
};

std::optional<Rational> MakeRational(Int num, Int den)
{
    if (den == 0 || !Fits(num) || !Fits(den)) return std::nullopt;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const Int g = num == 0 ? den : Gcd(num, den);
    return Rational{num / g, den / g};
}

std::optional<Rational> Add(Rational a, Rational b)
{
    const auto ad = Mul(a.num, b.den);
    const auto bd = Mul(b.num, a.den);
    const auto den = Mul(a.den, b.den);
    if (!ad || !bd || !den) return std::nullopt;
    return MakeRational(*ad + *bd, *den);
}

std::optional<Rational> Times(Rational a, Rational b)
{
    // Cross-cancelling first keeps school values small.
    const Int g1 = a.num == 0 ? 1 : Gcd(a.num, b.den);
    const Int g2 = b.num == 0 ? 1 : Gcd(b.num, a.den);
    const auto num = Mul(a.num / g1, b.num / g2);
    const auto den = Mul(a.den / g2, b.den / g1);
    if (!num || !den) return std::nullopt;
    return MakeRational(*num, *den);
}

std::optional<Rational> Quotient(Rational a, Rational b)
{
    if (b.num == 0) return std::nullopt;
    return Times(a, Rational{b.num < 0 ? -b.den : b.den, Abs(b.num)});
}

long double ToLong(Rational r)
{
    return static_cast<long double>(r.num) / static_cast<long double>(r.den);
}

// A value worked out exactly where the fractions stay small enough, and always
// approximately, for comparisons with the visible area.
struct Number {
    std::optional<Rational> exact;
    long double approx = 0;
};

Number Exact(Rational r) { return {r, ToLong(r)}; }
Number Whole(Int v) { return Exact(Rational{v, 1}); }

template <typename ExactOp, typename ApproxOp>
Number Combine(const Number& a, const Number& b, ExactOp exactOp, ApproxOp approxOp)
{
    if (a.exact && b.exact) {
        if (const std::optional<Rational> r = exactOp(*a.exact, *b.exact)) return Exact(*r);
    }
    return {std::nullopt, approxOp(a.approx, b.approx)};
}

Number operator+(const Number& a, const Number& b)
{
    return Combine(a, b, Add, [](long double x, long double y) { return x + y; });
}

Number operator-(const Number& a)
{
    if (!a.exact) return {std::nullopt, -a.approx};
    return Exact(Rational{-a.exact->num, a.exact->den});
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
    if (n.exact) return n.exact->num < 0 ? -1 : n.exact->num > 0 ? 1 : 0;
    return n.approx < 0 ? -1 : n.approx > 0 ? 1 : 0;
}

bool Same(const Number& a, const Number& b) { return Sign(a - b) == 0; }

// The value of a number text in C syntax as the conversions give it ("-12.5e3",
// "." for 0), exactly when its digits fit.
std::optional<Rational> ParseDecimal(std::string_view text)
{
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    Int num = 0;
    long long exponent = 0;
    bool fraction = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            fraction = true;
            continue;
        }
        const auto shifted = Mul(num, 10);
        if (!shifted) return std::nullopt;
        num = *shifted + (text[i] - '0');
        if (fraction) --exponent;
    }
    if (i < text.size()) {
        ++i;
        const bool negativeExponent = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        long long e = 0;
        for (; i < text.size() && e < 100000; ++i) e = e * 10 + (text[i] - '0');
        exponent += negativeExponent ? -e : e;
    }
    if (num == 0) return Rational{};
    Int scale = 1;
    for (long long k = 0; k < (exponent < 0 ? -exponent : exponent); ++k) {
        const auto next = Mul(scale, 10);
        if (!next) return std::nullopt;
        scale = *next;
    }
    if (negative) num = -num;
    if (exponent >= 0) {
        const auto scaled = Mul(num, scale);
        if (!scaled) return std::nullopt;
        return MakeRational(*scaled, 1);
    }
    return MakeRational(num, scale);
}

// The largest s with s * s <= v, for 0 <= v < Limit.
Int Isqrt(Int v)
{
    Int s = static_cast<Int>(std::sqrt(static_cast<long double>(v)));
    while (s > 0 && s * s > v) --s;
    while ((s + 1) * (s + 1) <= v) ++s;
    return s;
}

// v = k² · r with r free of squares, for 0 < v; nullopt when v is too large to
// factor at once and no perfect square.
std::optional<std::pair<Int, Int>> SquareParts(Int v)
{
    const Int root = Isqrt(v);
    if (root * root == v) return std::pair{root, Int{1}};
    constexpr Int Factorable = 1'000'000'000'000;
    if (v > Factorable) return std::nullopt;
    Int k = 1;
    Int r = 1;
    // Past the primes up to the cube root, what is left is a prime, a product of two
    // primes, or a prime's square.
    for (Int p = 2; p * p * p <= v; ++p) {
        int e = 0;
        while (v % p == 0) {
            v /= p;
            ++e;
        }
        for (int j = 0; j < e / 2; ++j) k *= p;
        if (e % 2 != 0) r *= p;
    }
    const Int rest = Isqrt(v);
    if (rest * rest == v)
        k *= rest;
    else
        r *= v;
    return std::pair{k, r};
}

// --- texts -------------------------------------------------------------------

constexpr std::string_view Minus = "−";

std::string IntText(Int v)
{
    if (v == 0) return "0";
    std::string digits;
    for (Int a = Abs(v); a > 0; a /= 10)
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(a % 10)));
    return v < 0 ? std::string(Minus) + digits : digits;
}

std::string SignedText(std::string text)
{
    if (!text.empty() && text[0] == '-') text.replace(0, 1, Minus);
    return text;
}

std::string TwoPlaces(long double v)
{
    char buffer[64];
    const bool huge = std::fabs(v) >= 1e12L;
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, v,
                      huge ? std::chars_format::scientific : std::chars_format::fixed, 2);
    std::string text(buffer, result.ptr);
    if (text == "-0.00") text = "0.00";
    return SignedText(text);
}

std::string ShortText(long double v)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6);
    return SignedText(std::string(buffer, result.ptr));
}

// The decimal digits of r when it ends within maxPlaces decimal places.
std::optional<std::string> TerminatingText(Rational r, int maxPlaces)
{
    Int scale = 1;
    int places = 0;
    while (r.den != 1 && scale % r.den != 0) {
        if (places == maxPlaces) return std::nullopt;
        const auto next = Mul(scale, 10);
        if (!next) return std::nullopt;
        scale = *next;
        ++places;
    }
    if (r.den == 1) return IntText(r.num);
    const auto scaled = Mul(Abs(r.num), scale / r.den);
    if (!scaled) return std::nullopt;
    std::string digits = IntText(*scaled);
    if (digits.size() <= static_cast<std::size_t>(places))
        digits.insert(0, static_cast<std::size_t>(places) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(places), ".");
    return r.num < 0 ? std::string(Minus) + digits : digits;
}

// A coefficient as typed: its decimal digits.
std::string CoefficientText(const Number& n)
{
    if (n.exact) {
        if (auto text = TerminatingText(*n.exact, 40)) return *text;
    }
    return ShortText(n.approx);
}

bool Readable(Int v) { return Abs(v) < 10000; }

// A coordinate: a whole number or a small fraction, else a decimal, "約" where rounded.
std::string CoordinateText(const Number& n)
{
    if (n.exact) {
        const Rational r = *n.exact;
        if (r.den == 1) return IntText(r.num);
        if (Readable(r.num) && Readable(r.den)) return IntText(r.num) + "/" + IntText(r.den);
        if (auto text = TerminatingText(r, 2)) return *text;
    }
    return "約 " + TwoPlaces(n.approx);
}

// An end of the visible area: a decimal with at most two places.
std::string RangeText(const Number& n)
{
    if (n.exact) {
        if (auto text = TerminatingText(*n.exact, 2)) return *text;
    }
    return TwoPlaces(n.approx);
}

// u + v·√r, with r > 1 free of squares.
struct Surd {
    Rational u;
    Rational v;
    Int r;
};

std::string CoordinateText(const Number& n);

std::optional<std::string> SurdText(const Surd& s)
{
    if (s.v.num == 0) return CoordinateText(Exact(s.u));
    const auto den = Mul(s.u.den / Gcd(s.u.den, s.v.den), s.v.den);
    if (!den) return std::nullopt;
    const auto p = Mul(s.u.num, *den / s.u.den);
    const auto q = Mul(s.v.num, *den / s.v.den);
    if (!p || !q || !Readable(*p) || !Readable(*q) || !Readable(*den) || !Readable(s.r))
        return std::nullopt;
    const std::string root = "√" + IntText(s.r);
    const std::string rootTerm = Abs(*q) == 1 ? root : IntText(Abs(*q)) + root;
    std::string text;
    if (*p == 0)
        text = (*q < 0 ? std::string(Minus) : "") + rootTerm;
    else
        text = IntText(*p) + (*q < 0 ? " − " : " + ") + rootTerm;
    if (*den == 1) return text;
    return (*p == 0 ? text : "(" + text + ")") + "/" + IntText(*den);
}

// --- the picture ---------------------------------------------------------------

// y = a·x² (parabola) or y = a·x + b; a parabola with a = 0 is the line y = 0.
struct Curve {
    bool parabola = false;
    Number a;
    Number b;
};

// The part of the plane shown, as the pointer readout maps the edge pixels.
struct Area {
    Number left, right, bottom, top;

    bool Contains(long double x, long double y) const
    {
        return x >= left.approx && x <= right.approx && y >= bottom.approx && y <= top.approx;
    }
};

Area VisibleArea(const ViewGeometry& view)
{
    const Number u = Whole(view.UnitLength);
    return {Whole(-view.OriginX) / u, Whole(view.Width - 1 - view.OriginX) / u,
            Whole(view.OriginY - view.Height + 1) / u, Whole(view.OriginY) / u};
}

struct Point {
    Number x;
    Number y;
};

std::string PointText(const Point& p, const Area& area)
{
    const std::string text = "(" + CoordinateText(p.x) + ", " + CoordinateText(p.y) + ")";
    return area.Contains(p.x.approx, p.y.approx) ? text : text + "（表示範囲の外）";
}

std::string SurdPointText(const Surd& x, const Surd& y, const Area& area)
{
    const auto xText = SurdText(x);
    const auto yText = SurdText(y);
    const long double root = std::sqrt(static_cast<long double>(x.r));
    const Point approx{{std::nullopt, ToLong(x.u) + ToLong(x.v) * root},
                       {std::nullopt, ToLong(y.u) + ToLong(y.v) * root}};
    if (!xText || !yText) return PointText(approx, area);
    const std::string text = "(" + *xText + ", " + *yText + ")";
    return area.Contains(approx.x.approx, approx.y.approx) ? text : text + "（表示範囲の外）";
}

std::string OriginText(const Area& area) { return "原点 " + PointText({Whole(0), Whole(0)}, area); }

std::string Term(const Number& c, std::string_view symbol)
{
    if (c.exact && c.exact->den == 1 && Abs(c.exact->num) == 1)
        return (c.exact->num < 0 ? std::string(Minus) : "") + std::string(symbol);
    return CoefficientText(c) + std::string(symbol);
}

std::string EquationText(const Curve& c)
{
    if (c.parabola) return "y = " + Term(c.a, "x²");
    if (Sign(c.a) == 0) return "y = " + CoefficientText(c.b);
    std::string text = "y = " + Term(c.a, "x");
    if (Sign(c.b) > 0) text += " + " + CoefficientText(c.b);
    if (Sign(c.b) < 0) text += " − " + CoefficientText(-c.b);
    return text;
}

std::string AxesText(const Curve& c, const Area& area)
{
    if (c.parabola)
        return "頂点は" + OriginText(area) + " で、" + (Sign(c.a) > 0 ? "上" : "下") +
               "に開いています。";
    if (Sign(c.a) == 0 && Sign(c.b) == 0) return "x 軸と重なっています。";
    const std::string yAxis = "y 軸と " + PointText({Whole(0), c.b}, area);
    if (Sign(c.a) == 0) return "x 軸に平行で、" + yAxis + " で交わります。";
    if (Sign(c.b) == 0) return OriginText(area) + " を通ります。";
    return "x 軸と " + PointText({-c.b / c.a, Whole(0)}, area) + "、" + yAxis + " で交わります。";
}

std::string Joined(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : std::string(separator)) + part;
    return text;
}

std::string EdgesText(const Curve& c, const Area& area)
{
    const auto y = [&c](long double x) {
        return c.parabola ? c.a.approx * x * x : c.a.approx * x + c.b.approx;
    };
    const long double left = y(area.left.approx);
    const long double right = y(area.right.approx);
    long double low = std::min(left, right);
    long double high = std::max(left, right);
    if (c.parabola && area.left.approx <= 0 && area.right.approx >= 0) {
        low = std::min(low, 0.0L);
        high = std::max(high, 0.0L);
    }
    if (low > area.top.approx) return "表示範囲より上にあり、見えません。";
    if (high < area.bottom.approx) return "表示範囲より下にあり、見えません。";
    const auto inside = [&area](long double v) {
        return v >= area.bottom.approx && v <= area.top.approx;
    };
    std::vector<std::string> edges;
    if (high > area.top.approx) edges.emplace_back("上端");
    if (low < area.bottom.approx) edges.emplace_back("下端");
    if (inside(left)) edges.emplace_back("左端");
    if (inside(right)) edges.emplace_back("右端");
    return Joined(edges, "、") + "で表示範囲の外に出ます。";
}

std::string RowName(int row) { return "関数 " + std::to_string(row); }

std::string RowColorName(TColor color)
{
    if (const std::optional<std::string_view> name = NameOfColor(color)) return std::string(*name);
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, color, 16);
    return "色 0x" + std::string(buffer, result.ptr);
}

std::vector<Point> SortedPoints(std::vector<Point> points)
{
    std::sort(points.begin(), points.end(),
              [](const Point& p, const Point& q) { return p.x.approx < q.x.approx; });
    return points;
}

std::string PointsText(const std::vector<Point>& points, const Area& area)
{
    std::vector<std::string> texts;
    for (const Point& p : points) texts.push_back(PointText(p, area));
    return Joined(texts, " と ");
}

// Where the parabola y = a·x² (a ≠ 0) meets the line y = c·x + d.
std::string ParabolaMeetsLine(const Number& a, const Number& c, const Number& d, const Area& area)
{
    const Number two = Whole(2);
    const Number discriminant = c * c + Whole(4) * a * d;
    const auto on = [&](const Number& x) { return Point{x, c * x + d}; };
    if (Sign(discriminant) < 0) return "交わりません。";
    if (Sign(discriminant) == 0) return PointText(on(c / (two * a)), area) + " で接します。";
    if (discriminant.exact && a.exact && c.exact && d.exact) {
        const Rational delta = *discriminant.exact;
        if (const auto product = Mul(delta.num, delta.den)) {
            if (const auto parts = SquareParts(*product)) {
                const auto [k, r] = *parts;
                // √(n/m) = √(n·m)/m = k·√r/m.
                const Number u = c / (two * a);
                const Number v = Exact(*MakeRational(k, delta.den)) / (two * a);
                if (r == 1)
                    return PointsText(SortedPoints({on(u - v), on(u + v)}), area) +
                           " で交わります。";
                if (u.exact && v.exact) {
                    const Rational far = {Abs(v.exact->num), v.exact->den};
                    const Rational near = {-far.num, far.den};
                    const Number yu = c * u + d;
                    const Number yNear = c * Exact(near);
                    const Number yFar = c * Exact(far);
                    if (yu.exact && yNear.exact && yFar.exact) {
                        return SurdPointText({*u.exact, near, r}, {*yu.exact, *yNear.exact, r},
                                             area) +
                               " と " +
                               SurdPointText({*u.exact, far, r}, {*yu.exact, *yFar.exact, r},
                                             area) +
                               " で交わります。";
                    }
                }
            }
        }
    }
    const long double root = std::sqrt(discriminant.approx);
    const long double twoA = 2 * a.approx;
    const auto approxOn = [&](long double x) {
        return Point{{std::nullopt, x}, {std::nullopt, c.approx * x + d.approx}};
    };
    return PointsText(SortedPoints(
                          {approxOn((c.approx - root) / twoA), approxOn((c.approx + root) / twoA)}),
                      area) +
           " で交わります。";
}

std::string MeetingText(const Curve& p, const Curve& q, const Area& area)
{
    if (p.parabola && q.parabola)
        return Same(p.a, q.a) ? "重なっています。" : OriginText(area) + " で接します。";
    if (!p.parabola && !q.parabola) {
        if (Same(p.a, q.a)) return Same(p.b, q.b) ? "重なっています。" : "平行で、交わりません。";
        const Number x = (q.b - p.b) / (p.a - q.a);
        return PointText({x, p.a * x + p.b}, area) + " で交わります。";
    }
    const Curve& parabola = p.parabola ? p : q;
    const Curve& line = p.parabola ? q : p;
    return ParabolaMeetsLine(parabola.a, line.a, line.b, area);
}

Number Coefficient(const std::string& cText, long double value)
{
    return {ParseDecimal(cText), value};
}

struct DescribedRow {
    int row;
    Curve curve;
};

}  // namespace

std::string DescribeGraph(const ViewGeometry& view, const RowReader& rows, char decimalSeparator)
{
    const Area area = VisibleArea(view);
    std::vector<std::string> lines;
    std::vector<DescribedRow> drawn;
    for (int n = 1; n <= RowCount; ++n) {
        const FunctionRow row = rows(n);
        const std::string name = RowName(n) + "（" + RowColorName(row.color) + "）";
        std::optional<DrawnRow> read;
        try {
            read = ReadRow(row, decimalSeparator);
        } catch (const Exception& error) {
            lines.push_back(name + "で描画が止まりました: " + DisplayMessage(error.what()));
            if (n < RowCount) lines.push_back(RowName(n + 1) + " から後は描かれていません。");
            break;
        }
        if (!read) continue;
        const bool parabola = read->degree == Degree::Two;
        if (parabola && !std::isfinite(read->a)) {
            // The tracer draws such a parabola along the x axis.
            const Curve axis{false, Whole(0), Whole(0)};
            lines.push_back(name + ": a が有限の数でないため、x 軸の上に描かれています。" +
                            EdgesText(axis, area));
            drawn.push_back({n, axis});
            continue;
        }
        const DegreeReading& reading = RulesOf(read->degree).reading;
        const auto coefficient = [&](const std::string& text) {
            return Coefficient(reading.number(text, decimalSeparator),
                               reading.value(text, decimalSeparator));
        };
        Curve curve;
        curve.parabola = parabola;
        curve.a = coefficient(row.aText);
        if (DegreeShows(read->degree, RowPart::BoxB)) curve.b = coefficient(row.bText);
        // y = 0·x² is the line y = 0.
        if (parabola && Sign(curve.a) == 0) curve = Curve{false, Whole(0), Whole(0)};
        lines.push_back(name + ": " + EquationText(curve) + "。" + AxesText(curve, area) +
                        EdgesText(curve, area));
        drawn.push_back({n, curve});
    }
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
            const std::string meeting = MeetingText(drawn[i].curve, drawn[j].curve, area);
            // A point is set off by a blank, as in the other sentences.
            lines.push_back(RowName(drawn[i].row) + " と" + RowName(drawn[j].row) + " は" +
                            (meeting.starts_with("(") ? " " : "") + meeting);
        }
    }
    if (drawn.empty() && lines.empty()) lines.emplace_back("描かれている関数はありません。");
    lines.push_back("表示範囲: x は " + RangeText(area.left) + " から " + RangeText(area.right) +
                    "、y は " + RangeText(area.bottom) + " から " + RangeText(area.top) + "。");
    return Joined(lines, "\n");
}

}  // namespace sorinda
