/*
 * Checks the arithmetic behind the pointer: the text that shows its graph coordinates, the
 * rounding of that text to two decimals, and the scroll position that a drag leads to. The readout
 * cases go through ComputeGeometry and PointerReadout together, while FormatFixed2 and PanPosition
 * are called directly with plain numbers.
 */
#include "core/view/pointer.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

namespace sorinda {
namespace {

// A pixel in a view of 534 by 495 whose origin is (267, 247); shown holds only the part between
// the parentheses.
struct ReadoutCase {
    int zoom;
    int x;
    int y;
    std::string shown;

    friend void PrintTo(const ReadoutCase& c, std::ostream* out)
    {
        *out << "zoom " << c.zoom << " at (" << c.x << ", " << c.y << ")";
    }
};

class PointerReadoutTest : public testing::TestWithParam<ReadoutCase> {};

TEST_P(PointerReadoutTest, ShowsSinglePrecisionCoordinatesWithTwoDecimals)
{
    const ReadoutCase& c = GetParam();
    const ViewGeometry view = ComputeGeometry(c.zoom, 534, 495, 50, 50);
    EXPECT_EQ(PointerReadout(view, c.x, c.y), "マウスカーソルの位置： ( " + c.shown + " )");
}

// At zoom 3 a unit is 40 pixels, which gives the rounding cases. 5/40 = 0.125 is an exact tie and
// goes to the even 0.12, 15/40 = 0.375 to 0.38. 9/40 = 0.225 is slightly less in single precision,
// so it shows 0.22.
INSTANTIATE_TEST_SUITE_P(Cases, PointerReadoutTest,
                         testing::Values(ReadoutCase{2, 297, 217, "1.00 , 1.00"},
                                         ReadoutCase{2, 0, 0, "-8.90 , 8.23"},
                                         ReadoutCase{2, 267, 247, "0.00 , 0.00"},
                                         ReadoutCase{2, 282, 262, "0.50 , -0.50"},
                                         ReadoutCase{3, 270, 247, "0.08 , 0.00"},
                                         ReadoutCase{3, 276, 247, "0.22 , 0.00"},
                                         ReadoutCase{3, 272, 247, "0.12 , 0.00"},
                                         ReadoutCase{3, 282, 247, "0.38 , 0.00"},
                                         ReadoutCase{3, 262, 247, "-0.12 , 0.00"}));

// At 150 % a unit of zoom 1 is 30 device pixels, as 20 pixels are at 100 %.
TEST(PointerReadoutTest, ReadsDevicePixelsOfAScaledView)
{
    const ViewGeometry view = ComputeGeometry(1, 801, 743, 50, 50, 1.5);
    EXPECT_EQ(PointerReadout(view, 430, 341), "マウスカーソルの位置： ( 1.00 , 1.00 )");
    EXPECT_EQ(PointerReadout(view, 415, 386), "マウスカーソルの位置： ( 0.50 , -0.50 )");
    EXPECT_EQ(PointerReadout(view, 0, 0), "マウスカーソルの位置： ( -13.33 , 12.37 )");
}

TEST(PointerTest, FormatFixed2RoundsTheExactValueHalfToEven)
{
    // 0.015f lies just below 0.015 and so rounds down. Negative values that round to zero lose
    // their minus sign.
    const std::pair<float, const char*> cases[] = {
        {0.125f, "0.12"},  {0.375f, "0.38"},     {0.015f, "0.01"},
        {-0.001f, "0.00"}, {-0.0f, "0.00"},      {-0.005f, "0.00"},
        {-8.9f, "-8.90"},  {1234.5f, "1234.50"}, {1e10f, "10000000000.00"}};
    for (const auto& [value, shown] : cases) EXPECT_EQ(FormatFixed2(value), shown) << value;
}

struct PanCase {
    int pointer;
    int start;
    int extent;
    int startPosition;
    int position;

    friend void PrintTo(const PanCase& c, std::ostream* out)
    {
        *out << "pointer " << c.pointer << " from " << c.start << " over " << c.extent
             << " starting at " << c.startPosition;
    }
};

class PointerPanTest : public testing::TestWithParam<PanCase> {};

TEST_P(PointerPanTest, TruncatesWithinZeroToHundred)
{
    const PanCase& c = GetParam();
    EXPECT_EQ(PanPosition(c.pointer, c.start, c.extent, c.startPosition), c.position);
}

// The moved share of the extent, in percent, is added to the start position before truncating: 50
// + 53/534 · 100 = 59.9 gives 59, and one pixel back gives 49.8, hence 49. An extent of 0 gives an
// end of the range by direction, and 0 without movement. In the last two cases the difference does
// not fit in an int.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerPanTest,
    testing::Values(PanCase{153, 100, 534, 50, 59}, PanCase{80, 100, 495, 50, 45},
                    PanCase{99, 100, 534, 50, 49}, PanCase{101, 100, 534, 50, 50},
                    PanCase{105, 100, 534, 50, 50}, PanCase{106, 100, 534, 50, 51},
                    PanCase{100000, 100, 534, 50, 100}, PanCase{-100000, 100, 534, 50, 0},
                    PanCase{100, 100, 534, 0, 0}, PanCase{101, 100, 0, 50, 100},
                    PanCase{99, 100, 0, 50, 0}, PanCase{100, 100, 0, 50, 0},
                    PanCase{INT_MAX, INT_MIN, 1, 0, 100}, PanCase{INT_MIN, INT_MAX, 1, 100, 0}));

}  // namespace
}  // namespace sorinda
