#include "core/exact/rational.h"

#include <utility>

namespace sorinda {

Int Gcd(Int a, Int b)
{
    a = Abs(a);
    b = Abs(b);
    while (b != 0) a = std::exchange(b, a % b);
    return a;
}

std::optional<Int> Mul(Int a, Int b)
{
    Int r = 0;
    if (__builtin_mul_overflow(a, b, &r) || !Fits(r)) return std::nullopt;
    return r;
}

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

}  // namespace sorinda
