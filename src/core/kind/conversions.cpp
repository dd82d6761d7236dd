#include "core/kind/conversions.h"

#include <locale.h>
#include <stdlib.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <string>

#include "core/base/errors.h"

namespace sorinda {

namespace {

// The user's locale may use another decimal point; the texts handed to the C
// library are built by us in ASCII and always read in the "C" locale.
locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Copies the digits starting at i into out and returns how many there were.
std::size_t TakeDigits(std::string_view text, std::size_t& i, std::string& out)
{
    const std::size_t first = i;
    while (i < text.size() && IsDigit(text[i])) out += text[i++];
    return i - first;
}

}  // namespace

std::string StrictNumberText(std::string_view text, char decimalSeparator)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;

    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];

    std::size_t mantissa = TakeDigits(text, i, number);
    if (i < text.size() && text[i] == decimalSeparator) {
        number += '.';
        ++i;
        mantissa += 1 + TakeDigits(text, i, number);
    }
    if (mantissa == 0) throw EConvertError::NotAFloat(text);

    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        std::string exponent = "e";
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent += text[i++];
        // Exponent digits are read only while the exponent so far is below 500.
        int value = 0;
        bool anyDigit = false;
        while (i < text.size() && IsDigit(text[i]) && value < 500) {
            value = value * 10 + (text[i] - '0');
            exponent += text[i++];
            anyDigit = true;
        }
        if (anyDigit) number += exponent;
    }

    while (i < text.size() && text[i] == ' ') ++i;
    if (i != text.size()) throw EConvertError::NotAFloat(text);
    return number;
}

long double StrictToFloat(std::string_view text, char decimalSeparator)
{
    errno = 0;
    const long double result =
        strtold_l(StrictNumberText(text, decimalSeparator).c_str(), nullptr, CLocale());
    if (errno == ERANGE && std::isinf(result)) throw EConvertError::NotAFloat(text);
    return result;
}

std::string LenientNumberText(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;

    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        const bool negative = text[i++] == '-';
        const std::string_view rest = text.substr(i);
        if (negative) number += '-';
        if (rest.starts_with("INF") || rest.starts_with("NAN"))
            return number.append(rest.substr(0, 3));
    }

    std::size_t digits = TakeDigits(text, i, number);
    if (i < text.size() && text[i] == '.') {
        number += '.';
        ++i;
        digits += TakeDigits(text, i, number);
    }
    if (digits == 0) return "0";

    // An "e" counts only when at least one exponent digit follows it.
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        if (TakeDigits(text, j, exponent) > 0) number += exponent;
    }
    return number;
}

double LenientToFloat(std::string_view text)
{
    const std::string number = LenientNumberText(text);
    const std::string_view magnitude = std::string_view(number).substr(number[0] == '-' ? 1 : 0);
    const bool negative = magnitude.size() != number.size();
    if (magnitude == "INF")
        return negative ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
    if (magnitude == "NAN")
        return std::copysign(std::numeric_limits<double>::quiet_NaN(), negative ? -1.0 : 1.0);
    // Overflow gives ±HUGE_VAL (infinity) and underflow 0 or a subnormal, as wanted.
    return strtod_l(number.c_str(), nullptr, CLocale());
}

float NarrowToSingle(long double value)
{
    const float narrowed = static_cast<float>(value);
    if (std::isinf(narrowed) && std::isfinite(value)) throw EOverflow();
    return narrowed;
}

}  // namespace sorinda
