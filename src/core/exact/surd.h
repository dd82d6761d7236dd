#pragma once

#include <optional>
#include <utility>

#include "core/exact/rational.h"

namespace sorinda {

// The largest s with s * s <= v, for 0 <= v < Limit.
Int Isqrt(Int v);

// v = k² · r with r free of squares, for 0 < v; nullopt when v is too large to
// factor at once and no perfect square.
std::optional<std::pair<Int, Int>> SquareParts(Int v);

// u + v·√r, with r > 1 free of squares: (p ± q√r)/s over a common denominator s.
struct Surd {
    Rational u;
    Rational v;
    Int r;
};

long double ToLong(const Surd& s);

}  // namespace sorinda
