#include "core/view/shown_area.h"

#include <charconv>
#include <cmath>
#include <numeric>
#include <string_view>

namespace sorinda {

namespace {

constexpr std::string_view Minus = "−";

std::string WithMinus(bool negative, std::string digits)
{
    return negative ? std::string(Minus) + digits : digits;
}

// num / den in at most two decimal places: its exact digits when they end there,
// else rounded to two places, "0.00" rather than "−0.00".
std::string EndText(long long num, long long den)
{
    const long long g = den > 0 ? std::gcd(num, den) : 1;
    const long long n = num / g;
    const long long d = den / g;
    for (long long scale = 1, places = 0; d > 0 && places <= 2; scale *= 10, ++places) {
        if (scale % d != 0) continue;
        std::string digits = std::to_string((n < 0 ? -n : n) * (scale / d));
        const auto p = static_cast<std::size_t>(places);
        if (p > 0) {
            if (digits.size() <= p) digits.insert(0, p + 1 - digits.size(), '0');
            digits.insert(digits.size() - p, ".");
        }
        return WithMinus(n < 0, digits);
    }
    const long double value = static_cast<long double>(n) / static_cast<long double>(d);
    char buffer[64];
    const auto result = std::to_chars(
        buffer, buffer + sizeof buffer, value,
        std::fabs(value) >= 1e12L ? std::chars_format::scientific : std::chars_format::fixed, 2);
    const std::string text(buffer, result.ptr);
    if (text == "-0.00") return "0.00";
    return text.starts_with('-') ? WithMinus(true, text.substr(1)) : text;
}

}  // namespace

std::string ShownAreaSentence(const ViewGeometry& view)
{
    const long long u = view.UnitLength;
    const long long left = -static_cast<long long>(view.OriginX);
    const long long right = static_cast<long long>(view.Width) - 1 - view.OriginX;
    const long long bottom = static_cast<long long>(view.OriginY) - view.Height + 1;
    const long long top = view.OriginY;
    return "表示範囲: x は " + EndText(left, u) + " から " + EndText(right, u) + "、y は " +
           EndText(bottom, u) + " から " + EndText(top, u) + "。";
}

}  // namespace sorinda
