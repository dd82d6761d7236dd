#include "core/output/print_rect.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/base/errors.h"

namespace sorinda {
namespace {

struct RectCase {
    const char* name;
    int pageWidth;
    int width;
    int height;
    PrintRect expected;
};

void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

class PrintRectTest : public ::testing::TestWithParam<RectCase> {};

TEST_P(PrintRectTest, EdgesFollowThePageWidthAndThePictureRatio)
{
    const RectCase& c = GetParam();
    const PrintRect r = ComputePrintRect(c.pageWidth, c.width, c.height);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintRectTest,
    ::testing::Values(
        // 800 * 495 / 534 = 741.57: the bottom scales the right edge, not the width
        // (200 + 600 * 495 / 534 would give 756).
        RectCase{"DesignSurfaceOn1000PixelPage", 1000, 534, 495, {200, 200, 800, 741}},
        // A4 (595 pt) on a printer without margins of its own, at 1200 dpi:
        // 9717 * 495 / 534 = 9007.33.
        RectCase{"DesignSurfaceOnA4At1200Dpi", 9917, 534, 495, {200, 200, 9717, 9007}},
        // The same at 300 dpi: 2279 * 495 / 534 = 2112.56.
        RectCase{"DesignSurfaceOnA4At300Dpi", 2479, 534, 495, {200, 200, 2279, 2112}},
        RectCase{"SquareSurfaceBottomEqualsRight", 1000, 300, 300, {200, 200, 800, 800}},
        RectCase{"ZeroHeight", 1000, 534, 0, {200, 200, 800, 0}},
        // -100 * 495 / 534 = -92.70, cut toward zero.
        RectCase{"PageNarrowerThanMarginTruncatesTowardZero", 100, 534, 495, {200, 200, -100, -92}},
        // 100000 * 30000 = 3e9 does not fit: it wraps to 3e9 - 2^32.
        RectCase{"ProductWrapsAt32Bits", 100200, 1, 30000, {200, 200, 100000, -1294967296}},
        // The wrapped product -1294967296 is then divided: -2425032.39.
        RectCase{"WrappedProductIsDivided", 100200, 534, 30000, {200, 200, 100000, -2425032}}),
    [](const ::testing::TestParamInfo<RectCase>& info) { return std::string(info.param.name); });

TEST(PrintRectTest, ZeroWidthThrowsTheDivisionError)
{
    for (int height : {495, 0}) {
        try {
            ComputePrintRect(1000, 0, height);
            ADD_FAILURE() << "no error for height " << height;
        } catch (const EZeroDivide& error) {
            EXPECT_STREQ(error.what(), "ゼロによる除算");
        }
    }
}

}  // namespace
}  // namespace sorinda
