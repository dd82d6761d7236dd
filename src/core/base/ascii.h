#pragma once

#include <string_view>

namespace sorinda {

// Whether two texts are equal when ASCII letters are compared without regard to
// case; every other byte, a CP932 trail byte included, must match exactly.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace sorinda
