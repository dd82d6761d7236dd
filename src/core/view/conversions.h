#pragma once

#include <string_view>

namespace sorinda {

// Degree-1 rows: the whole text must be a number (blanks around it allowed).
// Throws EConvertError "'%s' は浮動小数点数ではありません" naming the text.
long double StrictToFloat(std::string_view text, char decimalSeparator = '.');

// Degree-2 rows: the longest leading number, anything else reads as 0. Never fails.
double LenientToFloat(std::string_view text);

// Rounds to single precision; a finite value beyond its range throws EOverflow,
// infinities and NaN pass unchanged.
float NarrowToSingle(long double value);

}  // namespace sorinda
