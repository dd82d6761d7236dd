#include "core/output/print_rect.h"

#include <cstdint>

#include "core/base/errors.h"

namespace sorinda {

namespace {

// The edges are 32-bit values: a result beyond 32 bits wraps as the 32-bit
// multiply and divide would, instead of being undefined.
int Wrap32(std::int64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

constexpr int Margin = 200;

}  // namespace

PrintRect ComputePrintRect(int pageWidth, int width, int height)
{
    if (width == 0) throw EZeroDivide();
    const int right = Wrap32(std::int64_t{pageWidth} - Margin);
    const int product = Wrap32(std::int64_t{right} * height);
    return PrintRect{Margin, Margin, right, Wrap32(std::int64_t{product} / width)};
}

int EdgeSpan(int from, int to) { return Wrap32(std::int64_t{to} - from); }

}  // namespace sorinda
