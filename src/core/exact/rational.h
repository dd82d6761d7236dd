#pragma once

#include <optional>
#include <string_view>

namespace sorinda {

__extension__ typedef __int128 Int;

// Every exact value stays below this size, so that signs flip and products of two
// checked values cannot wrap; an operation whose result would pass it is refused.
constexpr Int Limit = Int{1} << 120;

constexpr bool Fits(Int v) { return v > -Limit && v < Limit; }

constexpr Int Abs(Int v) { return v < 0 ? -v : v; }

Int Gcd(Int a, Int b);

// a·b, nullopt where it passes Limit.
std::optional<Int> Mul(Int a, Int b);

// A fraction in lowest terms with a positive denominator.
struct Rational {
    Int num = 0;
    Int den = 1;

    friend bool operator==(const Rational&, const Rational&) = default;
};

// num / den in lowest terms; nullopt for a zero denominator or a part beyond Limit.
std::optional<Rational> MakeRational(Int num, Int den);

std::optional<Rational> Add(Rational a, Rational b);
std::optional<Rational> Times(Rational a, Rational b);
// nullopt also for a zero divisor.
std::optional<Rational> Quotient(Rational a, Rational b);

constexpr Rational Negated(Rational r) { return {-r.num, r.den}; }

constexpr int Sign(Rational r) { return r.num < 0 ? -1 : r.num > 0 ? 1 : 0; }

long double ToLong(Rational r);

// The value of a number text in C syntax as the conversions give it ("-12.5e3",
// "." for 0), exactly when its digits fit.
std::optional<Rational> ParseDecimal(std::string_view text);

}  // namespace sorinda
