#pragma once

#include <optional>

#include "core/exact/rational.h"

namespace sorinda {

// A value worked out exactly where the fractions stay small enough, and always
// approximately, for comparisons with the visible area.
struct Number {
    std::optional<Rational> exact;
    long double approx = 0;
};

Number Exact(Rational r);
Number Whole(Int v);
// Only the approximation: where exact arithmetic has given up.
Number Approx(long double v);

Number operator+(const Number& a, const Number& b);
Number operator-(const Number& a);
Number operator-(const Number& a, const Number& b);
Number operator*(const Number& a, const Number& b);
Number operator/(const Number& a, const Number& b);

// The exact sign where known, else that of the approximation.
int Sign(const Number& n);
bool Same(const Number& a, const Number& b);

}  // namespace sorinda
