#include "core/exact/surd.h"

#include <cmath>

namespace sorinda {

Int Isqrt(Int v)
{
    Int s = static_cast<Int>(std::sqrt(static_cast<long double>(v)));
    while (s > 0 && s * s > v) --s;
    while ((s + 1) * (s + 1) <= v) ++s;
    return s;
}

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

long double ToLong(const Surd& s)
{
    return ToLong(s.u) + ToLong(s.v) * std::sqrt(static_cast<long double>(s.r));
}

}  // namespace sorinda
