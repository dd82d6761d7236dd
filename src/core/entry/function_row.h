#pragma once

#include <string>

#include "core/base/tcolor.h"
#include "core/kind/degree.h"

namespace sorinda {

// One function row as its controls show it at the moment it is drawn.
struct FunctionRow {
    bool enabled = false;
    Degree degree = StartDegree;
    std::string aText;  // UTF-8
    std::string bText;
    TColor color = 0;
};

}  // namespace sorinda
