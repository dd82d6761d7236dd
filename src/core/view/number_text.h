#pragma once

#include <optional>
#include <string>

#include "core/exact/number.h"
#include "core/exact/surd.h"
#include "core/kind/curve.h"

namespace sorinda {

// The minus sign of the spoken texts, U+2212.
constexpr const char* MinusSign = "−";

std::string IntText(Int v);

// A coefficient as typed: its decimal digits.
std::string CoefficientText(const Number& n);

// A coordinate: a whole number or a small fraction, else a decimal, "約" where rounded.
std::string CoordinateText(const Number& n);

// An end of the visible area: a decimal with at most two places.
std::string RangeText(const Number& n);

// (p ± q√r)/s, nullopt where a part has too many digits to be read out.
std::optional<std::string> SurdText(const Surd& s);

// A decimal with two places.
std::string DecimalText(long double v);

// "(x, y)" of coordinate texts; a point whose surds have too many digits in decimals.
std::string PointText(const Point& p);
std::string PointText(const MeetingPoint& point);

}  // namespace sorinda
