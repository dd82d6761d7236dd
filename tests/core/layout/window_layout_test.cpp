/*
 * Pins the window arithmetic to worked sizes: the main window's height, the panels inside its
 * client area, the rows with their degree buttons, centring, and the choice to open maximised.
 * Most tests walk a local table of inputs and expected rectangles, with a trace message to name
 * the failing entry. The layout cases cover both roomy and cramped windows, where sizes stop at
 * zero. The expected numbers depend on one another, so changing one fixed measure moves several of
 * them.
 */
#include "core/layout/window_layout.h"

#include <gtest/gtest.h>

#include <limits>

using namespace sorinda;

TEST(WindowLayoutTest, MainWindowKeepsItsClientAreaBelowTheMenuBar)
{
    // The menu bar's height is added to 534, so a bar of 21 gives 555 and the client area below it
    // keeps its size.
    EXPECT_EQ(MainWindowSize(0), (LayoutSize{774, 534}));
    EXPECT_EQ(MainWindowSize(21), (LayoutSize{774, 555}));
    EXPECT_EQ(MainWindowSize(32), (LayoutSize{774, 566}));
}

TEST(WindowLayoutTest, ClientLayoutOfTheDesignedSizeAndOfOthers)
{
    struct Case {
        LayoutSize client;
        ClientLayout layout;
    };
    // In the first case the status bar takes 19 from 534, leaving 515, and the side panels take
    // 212 and 8 from 774, leaving 554. The 16-pixel scrollbars reduce that to 538 × 499, and a
    // margin of 2 on every side makes the picture 534 × 495. The scrollbars and graph panel are
    // measured from the main panel's corner and the picture from the graph panel's, which is why
    // their offsets don't include the 8.
    const Case cases[] = {
        {{774, 534},
         {{0, 515, 774, 19},
          {562, 0, 212, 515},
          {0, 0, 8, 515},
          {8, 0, 554, 515},
          {0, 499, 554, 16},
          {538, 0, 16, 499},
          {0, 0, 538, 499},
          {2, 2, 534, 495}}},
        // Maximised on a 1280 × 1024 screen.
        {{1280, 977},
         {{0, 958, 1280, 19},
          {1068, 0, 212, 958},
          {0, 0, 8, 958},
          {8, 0, 1060, 958},
          {0, 942, 1060, 16},
          {1044, 0, 16, 942},
          {0, 0, 1044, 942},
          {2, 2, 1040, 938}}},
        // Narrower than the rows' panel and the left panel: the picture's panel is empty.
        {{215, 40},
         {{0, 21, 215, 19},
          {3, 0, 212, 21},
          {0, 0, 3, 21},
          {8, 0, 0, 21},
          {0, 5, 0, 16},
          {0, 0, 16, 5},
          {0, 0, 0, 5},
          {2, 2, 0, 1}}},
        // Lower than the status bar: nothing has a negative size.
        {{100, 10},
         {{0, 0, 100, 19},
          {0, 0, 212, 0},
          {0, 0, 0, 0},
          {8, 0, 0, 0},
          {0, 0, 0, 16},
          {0, 0, 16, 0},
          {0, 0, 0, 0},
          {2, 2, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.client.width << " x " << c.client.height);
        const ClientLayout got = LayOutClient(c.client);
        // The parts are compared one by one so that a failure names the rectangle that moved.
        EXPECT_EQ(got.statusBar, c.layout.statusBar);
        EXPECT_EQ(got.rightPanel, c.layout.rightPanel);
        EXPECT_EQ(got.leftPanel, c.layout.leftPanel);
        EXPECT_EQ(got.mainPanel, c.layout.mainPanel);
        EXPECT_EQ(got.horizontalBar, c.layout.horizontalBar);
        EXPECT_EQ(got.verticalBar, c.layout.verticalBar);
        EXPECT_EQ(got.graphPanel, c.layout.graphPanel);
        EXPECT_EQ(got.image, c.layout.image);
    }
}

TEST(WindowLayoutTest, RowsAndTheirTwoDegreeButtonsStandAsDesigned)
{
    struct Case {
        int row;
        LayoutRect panel;
        LayoutRect upper;
        LayoutRect lower;
    };
    // Rows count from 1 and stand 48 apart: row 3 is at 10 + 2·48 = 106 and row 10 at 10 + 9·48 =
    // 442. Button indexes count from 0. The first button starts 6 below its row's top, and the
    // second 16 below the first, one less than its height of 17.
    const Case cases[] = {
        {1, {5, 10, 188, 41}, {192, 16, 17, 17}, {192, 32, 17, 17}},
        {3, {5, 106, 188, 41}, {192, 112, 17, 17}, {192, 128, 17, 17}},
        {10, {5, 442, 188, 41}, {192, 448, 17, 17}, {192, 464, 17, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(RowPanelBounds(c.row), c.panel);
        EXPECT_EQ(DegreeButtonBounds(c.row, 0, 2), c.upper);
        EXPECT_EQ(DegreeButtonBounds(c.row, 1, 2), c.lower);
    }
}

TEST(WindowLayoutTest, MoreDegreeButtonsShareTheHeightOfTwo)
{
    for (const int count : {3, 4}) {
        SCOPED_TRACE(count);
        for (const int row : {1, 10}) {
            const LayoutRect upper = DegreeButtonBounds(row, 0, 2);
            const LayoutRect lower = DegreeButtonBounds(row, 1, 2);
            const LayoutRect first = DegreeButtonBounds(row, 0, count);
            const LayoutRect last = DegreeButtonBounds(row, count - 1, count);
            EXPECT_EQ(first.top, upper.top);
            // Two buttons span 33 pixels. Three of height h with shared edges cover 3h − 2, so h
            // can be at most 11 and 2 pixels stay unused; hence "at most" here and not equality.
            EXPECT_LE(last.top + last.height, lower.top + lower.height);
            for (int index = 0; index < count; ++index) {
                const LayoutRect button = DegreeButtonBounds(row, index, count);
                EXPECT_EQ(button.left, upper.left);
                EXPECT_EQ(button.width, upper.width);
                // With shared edge pixels, a button of height 1 would put the next one on the same
                // top.
                EXPECT_GT(button.height, 1);
                if (index > 0) {
                    const LayoutRect above = DegreeButtonBounds(row, index - 1, count);
                    // Neighbours share one edge pixel, as the design's two do.
                    EXPECT_EQ(button.top, above.top + above.height - 1) << index;
                }
            }
        }
    }
}

TEST(WindowLayoutTest, CentringTruncatesTowardZeroAndKeepsToTheLimit)
{
    struct Case {
        const char* what;
        LayoutRect area;
        LayoutSize outer;
        LayoutPoint limit;
        LayoutPoint expected;
    };
    // Half the difference is truncated first and then added to the area's corner: (1025 − 100)/2
    // gives 462. The limit is a lower bound for left and top. An outer size of 1000 in an area 800
    // wide starting at 100 would begin at 100 − 100 = 0, so it is held at 100 and its top left
    // corner stays reachable. A negative limit is valid for a screen left of the origin.
    const Case cases[] = {
        {"on the screen", {0, 0, 1024, 768}, {300, 121}, {0, 0}, {362, 323}},
        {"odd differences", {0, 0, 1025, 769}, {100, 100}, {0, 0}, {462, 334}},
        {"a work area below a panel", {0, 24, 1280, 1000}, {778, 580}, {0, 24}, {251, 234}},
        {"larger than the area", {100, 50, 800, 600}, {1000, 700}, {100, 50}, {100, 50}},
        {"a screen left of the origin",
         {-1280, 0, 1280, 1024},
         {400, 300},
         {-1280, 0},
         {-840, 362}},
        {"over the main window", {100, 80, 404, 304}, {182, 195}, {0, 0}, {211, 134}},
        // 300 + (105 − 182) / 2 = 300 − 38: truncated toward zero, not down.
        {"over a narrow main window", {300, 200, 105, 64}, {182, 195}, {0, 0}, {262, 135}},
        {"over a main window near the origin", {10, 5, 104, 64}, {182, 195}, {0, 0}, {0, 0}},
        {"over no window", {0, 0, 0, 0}, {182, 195}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Centred(c.area, c.outer, c.limit), c.expected);
    }
}

// The main window's outer frame, 774 × 534 with a menu bar and a 4-pixel frame, against
// the work areas of the scales a desktop gives (in the layout's pixels: a 1280 × 1024
// screen at 200 % has 640 × 512 of them).
TEST(WindowLayoutTest, OnlyAScaledWindowThatDoesNotFitOpensMaximised)
{
    const LayoutSize outer{778, 580};
    // Ordered comparisons with NaN are false. A ratio test turned from "above 1" into "not at most
    // 1" would therefore flip this case.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double ratio;
        LayoutRect workArea;
        bool maximised;
    };
    // Above 100 % it is enough that one dimension falls short: 819 × 579 is wide enough for 778
    // but one pixel too low for 580. At 100 % even 640 × 480 leaves the window as it is, although
    // it fits in neither direction.
    const Case cases[] = {
        {1.0, {0, 0, 640, 480}, false},  // at 100 % nothing changes
        {1.25, {0, 0, 819, 614}, false},     {1.25, {0, 0, 819, 579}, true},  // one pixel too low
        {4.0 / 3.0, {0, 0, 770, 576}, true}, {1.5, {0, 0, 853, 682}, false},
        {1.5, {0, 0, 777, 682}, true},  // one pixel too narrow
        {2.0, {0, 0, 640, 512}, true},       {2.0, {0, 0, 778, 580}, false},  // exactly fits
        {3.0, {0, 0, 1280, 720}, false},     {3.0, {0, 0, 640, 360}, true},
        {0.0, {0, 0, 640, 480}, false},  // no usable ratio counts as 100 %
        {nan, {0, 0, 640, 480}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.ratio << ": " << c.workArea.width << " x " << c.workArea.height);
        EXPECT_EQ(OpensMaximised(c.ratio, outer, c.workArea), c.maximised);
    }
}
