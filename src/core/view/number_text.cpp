/*
 * Writes numbers and points as the text that descriptions read out. Exact values are tried first,
 * as whole numbers, fractions, terminating decimals or roots, and the approximation is the
 * fallback when digits run too long or the arithmetic overflows. The functions differ in which
 * exact forms they allow and in whether they mark a rounded value. Negative numbers carry
 * MinusSign in place of the ASCII hyphen.
 */
#include "core/view/number_text.h"

#include <charconv>
#include <cmath>

namespace sorinda {

namespace {

std::string SignedText(std::string text)
{
    if (!text.empty() && text[0] == '-') text.replace(0, 1, MinusSign);
    return text;
}

std::string TwoPlaces(long double v)
{
    char buffer[64];
    // Fixed notation of a very large long double can need thousands of digits; scientific notation
    // keeps it within the buffer.
    const bool huge = std::fabs(v) >= 1e12L;
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, v,
                      huge ? std::chars_format::scientific : std::chars_format::fixed, 2);
    std::string text(buffer, result.ptr);
    // A small negative value such as -0.001 rounds to "-0.00", which would be read out with a
    // minus sign.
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
    // Finds the smallest power of ten that den divides. For 3/8 that is 1000 with 3 places, giving
    // 3 · 125 = 375. The digits are then padded to "0375" and the point inserted: "0.375".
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
    return r.num < 0 ? MinusSign + digits : digits;
}

bool Readable(Int v) { return Abs(v) < 10000; }

}  // namespace

std::string IntText(Int v)
{
    if (v == 0) return "0";
    std::string digits;
    for (Int a = Abs(v); a > 0; a /= 10)
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(a % 10)));
    return v < 0 ? MinusSign + digits : digits;
}

std::string CoefficientText(const Number& n)
{
    if (n.exact) {
        if (auto text = TerminatingText(*n.exact, 40)) return *text;
    }
    return ShortText(n.approx);
}

std::string CoordinateText(const Number& n)
{
    if (n.exact) {
        const Rational r = *n.exact;
        if (r.den == 1) return IntText(r.num);
        // Small fractions come before decimals, so 1/4 stays "1/4" and does not become "0.25".
        if (Readable(r.num) && Readable(r.den)) return IntText(r.num) + "/" + IntText(r.den);
        if (auto text = TerminatingText(r, 2)) return *text;
    }
    return "約 " + TwoPlaces(n.approx);
}

std::string RangeText(const Number& n)
{
    if (n.exact) {
        if (auto text = TerminatingText(*n.exact, 2)) return *text;
    }
    return TwoPlaces(n.approx);
}

std::optional<std::string> SurdText(const Surd& s)
{
    if (s.v.num == 0) return CoordinateText(Exact(s.u));
    // Puts both parts over their least common denominator. For 1/2 + 1/2·√5, den is 2 and p and q
    // are 1, giving "(1 + √5)/2".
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
        text = (*q < 0 ? std::string(MinusSign) : "") + rootTerm;
    else
        text = IntText(*p) + (*q < 0 ? " − " : " + ") + rootTerm;
    if (*den == 1) return text;
    // Only a sum needs brackets before the division: with p = 0 the result is "√5/2".
    return (*p == 0 ? text : "(" + text + ")") + "/" + IntText(*den);
}

std::string DecimalText(long double v) { return TwoPlaces(v); }

std::string PointText(const Point& p)
{
    return "(" + CoordinateText(p.x) + ", " + CoordinateText(p.y) + ")";
}

std::string PointText(const MeetingPoint& point)
{
    const auto* surds = std::get_if<SurdPoint>(&point);
    if (!surds) return PointText(std::get<Point>(point));
    const auto xText = SurdText(surds->x);
    const auto yText = SurdText(surds->y);
    // If either coordinate has no readable root form, both are written from their approximations.
    if (!xText || !yText) return PointText(Point{Approx(ApproxX(point)), Approx(ApproxY(point))});
    return "(" + *xText + ", " + *yText + ")";
}

}  // namespace sorinda
