#pragma once

#include <string>

#include "core/base/tcolor.h"

namespace sorinda {

// One function row as its controls show it at the moment it is drawn.
struct FunctionRow {
    bool enabled = false;
    bool degree1 = false;
    std::string aText;  // UTF-8
    std::string bText;
    TColor color = 0;
};

}  // namespace sorinda
