// The strict and the lenient conversion and the narrowing on arbitrary texts:
// only EConvertError and EOverflow may leave them, and what they accept and
// compute follows the reading rules, checked against a reference scanner and
// the C library's correctly rounded conversions.
#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "check.h"
#include "core/base/errors.h"
#include "core/kind/conversions.h"

namespace {

using sorinda::EConvertError;
using sorinda::EOverflow;
using sorinda::fuzz::Check;

constexpr std::string_view Digits = "0123456789";
constexpr std::size_t npos = std::string_view::npos;

locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

bool SameValue(long double x, long double y) { return (std::isnan(x) && std::isnan(y)) || x == y; }

bool SameBits(double x, double y)
{
    return (std::isnan(x) && std::isnan(y)) || std::memcmp(&x, &y, sizeof x) == 0;
}

// What the strict reading accepts: blanks, sign, digits, the separator and
// digits (at least one of these characters), an exponent whose digits are taken
// while the exponent so far is below 500, blanks, end. Gives the number in C
// syntax, or nothing for a bad text.
std::optional<std::string> StrictNumber(std::string_view text, char separator)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == npos) return std::nullopt;
    std::string_view body = text.substr(first, text.find_last_not_of(' ') - first + 1);

    std::string number;
    if (body.front() == '+' || body.front() == '-') {
        number += body.front();
        body.remove_prefix(1);
    }
    const std::string_view whole = body.substr(0, body.find_first_not_of(Digits));
    body.remove_prefix(whole.size());
    std::string_view fraction;
    bool separatorTaken = false;
    if (!body.empty() && body.front() == separator) {
        separatorTaken = true;
        body.remove_prefix(1);
        fraction = body.substr(0, body.find_first_not_of(Digits));
        body.remove_prefix(fraction.size());
    }
    if (whole.empty() && !separatorTaken) return std::nullopt;
    number += whole.empty() ? "0" : std::string(whole);
    if (!fraction.empty()) number += "." + std::string(fraction);

    if (body.empty()) return number;
    if (body.front() != 'e' && body.front() != 'E') return std::nullopt;
    body.remove_prefix(1);
    std::string sign;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        sign = body.front();
        body.remove_prefix(1);
    }
    if (body.find_first_not_of(Digits) != npos) return std::nullopt;
    if (body.empty()) return number;
    // The last digit is taken only if the digits before it make less than 500.
    long leading = 0;
    for (char c : body.substr(0, body.size() - 1))
        leading = std::min(leading * 10 + (c - '0'), 500L);
    if (leading >= 500) return std::nullopt;
    return number + "e" + sign + std::string(body);
}

std::optional<long double> StrictReference(std::string_view text, char separator)
{
    const std::optional<std::string> number = StrictNumber(text, separator);
    if (!number) return std::nullopt;
    const long double value = strtold_l(number->c_str(), nullptr, CLocale());
    if (std::isinf(value)) return std::nullopt;
    return value;
}

// The value of the strict conversion, or nothing when it raised the
// conversion error; the message must name the whole text.
std::optional<long double> Strict(std::string_view text, char separator)
{
    try {
        const long double value = sorinda::StrictToFloat(text, separator);
        Check(!std::isinf(value) && !std::isnan(value), "strict result is finite");
        return value;
    } catch (const EConvertError& error) {
        Check(std::string_view(error.what()) == EConvertError::NotAFloat(text).what(),
              "strict error names the whole text");
        return std::nullopt;
    }
}

struct LenientPrefix {
    std::size_t length = 0;  // of the longest leading part that forms a number
    double value = 0.0;
};

LenientPrefix LenientReference(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t\n\v\f\r");
    if (start == npos) return {};
    std::size_t i = start;
    if (text[i] == '+' || text[i] == '-') {
        const bool negative = text[i++] == '-';
        const std::string_view word = text.substr(i, 3);
        if (word == "INF")
            return {i + 3, negative ? -std::numeric_limits<double>::infinity()
                                    : std::numeric_limits<double>::infinity()};
        if (word == "NAN") return {i + 3, std::numeric_limits<double>::quiet_NaN()};
    }
    const std::size_t digitsStart = i;
    i = std::min(text.find_first_not_of(Digits, i), text.size());
    bool anyDigit = i > digitsStart;
    if (i < text.size() && text[i] == '.') {
        const std::size_t end = std::min(text.find_first_not_of(Digits, i + 1), text.size());
        anyDigit = anyDigit || end > i + 1;
        if (anyDigit) i = end;
    }
    if (!anyDigit) return {};
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const std::size_t end = std::min(text.find_first_not_of(Digits, j), text.size());
        if (end > j) i = end;
    }
    const std::string number(text.substr(start, i - start));
    return {i, strtod_l(number.c_str(), nullptr, CLocale())};
}

constexpr long double SingleOverflowBound = 0x1p128L - 0x1p103L;

// Narrowing: EOverflow exactly for finite values that round beyond the single
// range; otherwise the nearest single value, ties to even, sign kept.
void CheckNarrowing(long double value)
{
    const bool overflows = std::isfinite(value) && std::fabs(value) >= SingleOverflowBound;
    float narrowed = 0.0F;
    try {
        narrowed = sorinda::NarrowToSingle(value);
    } catch (const EOverflow& error) {
        Check(overflows, "EOverflow only beyond the single range");
        Check(std::string_view(error.what()) == EOverflow().what(), "overflow message");
        return;
    }
    Check(!overflows, "beyond the single range must raise EOverflow");
    if (std::isnan(value)) {
        Check(std::isnan(narrowed), "NaN passes unchanged");
        return;
    }
    Check(std::signbit(narrowed) == std::signbit(value), "narrowing keeps the sign");
    if (std::isinf(value)) {
        Check(narrowed == value, "infinity passes unchanged");
        return;
    }
    Check(std::isfinite(narrowed), "finite in range stays finite");
    const long double error = std::fabs(value - narrowed);
    for (const float neighbour :
         {std::nextafter(narrowed, -std::numeric_limits<float>::infinity()),
          std::nextafter(narrowed, std::numeric_limits<float>::infinity())}) {
        if (!std::isfinite(neighbour)) continue;
        const long double other = std::fabs(value - neighbour);
        Check(error <= other, "narrowing picks the nearest single value");
        if (error == other) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &narrowed, sizeof bits);
            Check((bits & 1U) == 0, "a tie goes to the even single value");
        }
    }
}

// Any 10 bytes as a valid x87 value (the explicit integer bit made consistent).
long double Extended(const std::uint8_t* bytes)
{
    std::uint64_t mantissa = 0;
    std::uint16_t signExponent = 0;
    std::memcpy(&mantissa, bytes, sizeof mantissa);
    std::memcpy(&signExponent, bytes + 8, sizeof signExponent);
    constexpr std::uint64_t integerBit = std::uint64_t{1} << 63;
    mantissa = (signExponent & 0x7FFF) == 0 ? mantissa & ~integerBit : mantissa | integerBit;
    long double value = 0;
    std::memcpy(&value, &mantissa, sizeof mantissa);
    std::memcpy(reinterpret_cast<char*>(&value) + sizeof mantissa, &signExponent,
                sizeof signExponent);
    return value;
}

void CheckStrict(std::string_view text)
{
    const std::optional<long double> strict = Strict(text, '.');
    const std::optional<long double> expected = StrictReference(text, '.');
    Check(strict.has_value() == expected.has_value(), "strict accepts exactly the number texts");
    if (strict) Check(SameValue(*strict, *expected), "strict value is the correctly rounded one");

    // Blanks around the text change nothing.
    const std::string padded = "  " + std::string(text) + "  ";
    const std::optional<long double> strictPadded = Strict(padded, '.');
    Check(strictPadded.has_value() == strict.has_value() &&
              (!strict || SameValue(*strictPadded, *strict)),
          "blanks around a strict text change nothing");

    // With a comma as the regional separator, the comma plays the full stop's part.
    if (text.find(',') == npos) {
        std::string swapped(text);
        for (char& c : swapped)
            if (c == '.') c = ',';
        const std::optional<long double> strictComma = Strict(swapped, ',');
        Check(strictComma.has_value() == strict.has_value() &&
                  (!strict || SameValue(*strictComma, *strict)),
              "the regional separator replaces the full stop");
    }

    if (strict) CheckNarrowing(*strict);
}

void CheckLenient(std::string_view text)
{
    const double lenient = sorinda::LenientToFloat(text);
    const LenientPrefix reference = LenientReference(text);
    Check(SameBits(lenient, reference.value), "lenient value is the longest leading number");
    // Whatever follows the longest leading number is ignored.
    if (text.size() <= 128) {
        for (std::size_t n = reference.length; n < text.size(); ++n)
            Check(SameBits(sorinda::LenientToFloat(text.substr(0, n)), lenient),
                  "lenient result equals that of the longest accepted prefix");
    }
    CheckNarrowing(lenient);

    // A text the strict reading accepts means the same number to the lenient one,
    // up to the double rounding of going through the extended format.
    const std::optional<long double> strict = StrictReference(text, '.');
    if (strict) {
        const double viaExtended = static_cast<double>(*strict);
        Check(viaExtended == lenient || std::nextafter(viaExtended, lenient) == lenient,
              "strict and lenient agree on a strict number");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckStrict(text);
    CheckLenient(text);
    if (size >= 10) CheckNarrowing(Extended(data));
    return 0;
}
