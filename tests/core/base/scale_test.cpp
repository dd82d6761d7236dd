#include "core/base/scale.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <tuple>

namespace sorinda {
namespace {

TEST(ScaleTest, LengthsRoundHalfUpAndNeverVanish)
{
    const std::tuple<int, double, int> cases[] = {{5, 1.0, 5},
                                                  {80, 1.0, 80},
                                                  {5, 1.25, 6},
                                                  {15, 1.25, 19},
                                                  {2, 1.25, 3},
                                                  {4, 1.25, 5},
                                                  {5, 1.5, 8},
                                                  {15, 1.5, 23},
                                                  {10, 1.5, 15},
                                                  {7, 1.5, 11},
                                                  {5, 2.0, 10},
                                                  {1, 0.5, 1},
                                                  {3, 0.5, 2},
                                                  {0, 1.5, 0},
                                                  {5, 0.0, 5},
                                                  {5, -2.0, 5},
                                                  {5, NAN, 5},
                                                  {5, INFINITY, 5},
                                                  {INT_MAX, 2.0, INT_MAX}};
    for (const auto& [length, ratio, expected] : cases)
        EXPECT_EQ(ScaledLength(length, ratio), expected) << length << " at " << ratio;
}

TEST(ScaleTest, PenWidthsScaleByTheRoundedFactor)
{
    const std::tuple<int, double, int> cases[] = {{0, 1.0, 0},   {1, 1.0, 1},
                                                  {3, 1.0, 3},   {0, 1.25, 0},
                                                  {3, 1.25, 3},  {0, 1.5, 2},
                                                  {1, 1.5, 2},   {3, 1.5, 6},
                                                  {1, 2.0, 2},   {2, 2.5, 6},
                                                  {-1, 2.0, -1}, {1, 0.5, 1},
                                                  {0, 0.5, 0},   {INT_MAX, 2.0, INT_MAX}};
    for (const auto& [width, ratio, expected] : cases)
        EXPECT_EQ(ScaledPenWidth(width, ratio), expected) << width << " at " << ratio;
}

}  // namespace
}  // namespace sorinda
