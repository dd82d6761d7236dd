#include "core/view/shown_area.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/view/description.h"

namespace sorinda {
namespace {

// The design size, both scrollbars at 50, zoom 2: 30 pixels a unit, origin (267, 247).
TEST(ShownAreaTest, SaysTheEndsOfThePartShown)
{
    EXPECT_EQ(ShownAreaSentence(ComputeGeometry(2, 534, 495, 50, 50)),
              "表示範囲: x は −8.9 から 8.87、y は −8.23 から 8.23。");
    // One step right: the origin at column 272.
    EXPECT_EQ(ShownAreaSentence(ComputeGeometry(2, 534, 495, 51, 50)),
              "表示範囲: x は −9.07 から 8.7、y は −8.23 から 8.23。");
    // Whole numbers, an end at 0 and an edge beyond the origin.
    EXPECT_EQ(ShownAreaSentence({101, 51, 5, 10, 0, 50, 1.0}),
              "表示範囲: x は 0 から 10、y は 0 から 5。");
    EXPECT_EQ(ShownAreaSentence({11, 11, 5, 10, 20, 20, 1.0}),
              "表示範囲: x は −2 から −1、y は 1 から 2。");
}

TEST(ShownAreaTest, RoundsEndsThatGoOnToTwoPlaces)
{
    // 1/3, 2/3 and −1/7 of a unit.
    EXPECT_EQ(ShownAreaSentence({3, 1, 3, 3, 0, 0, 1.0}),
              "表示範囲: x は 0 から 0.67、y は 0 から 0。");
    EXPECT_EQ(ShownAreaSentence({2, 1, 7, 7, 1, 0, 1.0}),
              "表示範囲: x は −0.14 から 0、y は 0 から 0。");
    // A negative end that rounds to zero is said as zero.
    EXPECT_EQ(ShownAreaSentence({1, 1, 500, 1000, 1, 0, 1.0}),
              "表示範囲: x は 0.00 から 0.00、y は 0 から 0。");
}

// The sentence is the description's own last line, for every zoom, pan, size and
// scale the window can have.
TEST(ShownAreaTest, IsTheLastSentenceOfTheDescription)
{
    const auto none = [](int) { return FunctionRow{true, Degree::Two, "", "", 0}; };
    const std::pair<int, int> sizes[] = {{534, 495}, {1, 1}, {1013, 777}, {97, 1200}};
    int views = 0;
    for (const double ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0}) {
        for (const auto& [width, height] : sizes) {
            for (int zoom = 0; zoom <= MaxZoomIndex; ++zoom) {
                for (int position = 0; position <= 100; ++position) {
                    for (const ViewGeometry& view :
                         {ComputeGeometry(zoom, width, height, position, 50, ratio),
                          ComputeGeometry(zoom, width, height, 50, position, ratio),
                          ComputeGeometry(zoom, width, height, position, 100 - position, ratio)}) {
                        const std::string description = DescribeGraph(view, none);
                        const std::string last = description.substr(description.rfind('\n') + 1);
                        ASSERT_EQ(ShownAreaSentence(view), last)
                            << "zoom " << zoom << ", " << width << "x" << height << " at "
                            << view.OriginX << ", " << view.OriginY << ", ratio " << ratio;
                        ++views;
                    }
                }
            }
        }
    }
    EXPECT_GT(views, 100000);
}

}  // namespace
}  // namespace sorinda
