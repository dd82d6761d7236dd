#pragma once

#include <string>
#include <string_view>

namespace sorinda {

// The number a degree-1 row's text stands for, in C syntax ("-12.5e3", "." for 0),
// read as StrictToFloat reads it; throws the same conversion error for a bad text.
std::string StrictNumberText(std::string_view text, char decimalSeparator = '.');

// The leading number of a degree-2 row's text in C syntax, as LenientToFloat reads
// it: "0" when there is none, "INF", "-INF", "NAN" or "-NAN" for the words.
std::string LenientNumberText(std::string_view text);

// Degree-1 rows: the whole text must be a number (blanks around it allowed).
// Throws EConvertError "'%s' は浮動小数点数ではありません" naming the text.
long double StrictToFloat(std::string_view text, char decimalSeparator = '.');

// Degree-2 rows: the longest leading number, anything else reads as 0. Never fails.
double LenientToFloat(std::string_view text);

// Rounds to single precision; a finite value beyond its range throws EOverflow,
// infinities and NaN pass unchanged.
float NarrowToSingle(long double value);

// How a kind reads the texts of its boxes: the value, and the number that value
// stands for in C syntax. A bad text throws the conversion error.
struct DegreeReading {
    long double (*value)(std::string_view text, char decimalSeparator);
    std::string (*number)(std::string_view text, char decimalSeparator);
};

constexpr DegreeReading StrictReading = {StrictToFloat, StrictNumberText};
constexpr DegreeReading LenientReading = {
    [](std::string_view text, char) -> long double { return LenientToFloat(text); },
    [](std::string_view text, char) { return LenientNumberText(text); },
};

}  // namespace sorinda
