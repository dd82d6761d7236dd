/*
 * Computes where the main window and its controls stand, from sizes alone. LayOutClient takes the
 * strips for the status bar, the side panels and the scrollbars off the client area in turn, and
 * what is left holds the picture. The other functions place the function rows, their degree
 * buttons and centred windows, and decide whether the main window opens maximised.
 */
#include "core/layout/window_layout.h"

#include <algorithm>

#include "core/base/scale.h"

namespace sorinda {

namespace {

constexpr LayoutSize ClientDesign{774, 534};
constexpr int StatusBarHeight = 19;
constexpr int RightPanelWidth = 212;
constexpr int LeftPanelWidth = 8;
constexpr int ScrollBarSize = 16;
constexpr int RowPitch = 48;
constexpr int DegreeButtonsLeft = 192;
constexpr int DegreeButtonsTop = 16;
constexpr int DegreeButtonWidth = 17;
// From the first button's top to the last one's, less its shared edge: the design's
// two buttons 16 apart.
constexpr int DegreeButtonsSpan = 32;

}  // namespace

LayoutSize MainWindowSize(int menuBarHeight)
{
    return {ClientDesign.width, ClientDesign.height + menuBarHeight};
}

ClientLayout LayOutClient(LayoutSize client)
{
    // Each step stops at 0, so a later one never starts from a negative size. At 774 × 534 the
    // steps give top 515, right 562, mainWidth 554 and a graph of 538 × 499, which leaves a
    // picture of 534 × 495.
    const int top = std::max(0, client.height - StatusBarHeight);
    const int right = std::max(0, client.width - RightPanelWidth);
    const int mainWidth = std::max(0, right - LeftPanelWidth);
    const int graphWidth = std::max(0, mainWidth - ScrollBarSize);
    const int graphHeight = std::max(0, top - ScrollBarSize);
    return {
        .statusBar = {0, top, client.width, StatusBarHeight},
        .rightPanel = {right, 0, RightPanelWidth, top},
        .leftPanel = {0, 0, std::min(LeftPanelWidth, right), top},
        .mainPanel = {LeftPanelWidth, 0, mainWidth, top},
        .horizontalBar = {0, graphHeight, mainWidth, ScrollBarSize},
        .verticalBar = {graphWidth, 0, ScrollBarSize, graphHeight},
        .graphPanel = {0, 0, graphWidth, graphHeight},
        .image = {GraphBevel, GraphBevel, std::max(0, graphWidth - 2 * GraphBevel),
                  std::max(0, graphHeight - 2 * GraphBevel)},
    };
}

// Row 1 starts at 10 and row 2 at 58; a height of 41 leaves 7 pixels between rows.
LayoutRect RowPanelBounds(int row) { return {5, 10 + RowPitch * (row - 1), 188, 41}; }

LayoutRect DegreeButtonBounds(int row, int index, int count)
{
    // count must not be 0. Two buttons get a pitch of 16 and a height of 17, so row 1 has them at
    // 16 and 32 with pixel row 32 shared. Three get a pitch of 10, and the remainder of the
    // division is left over at the bottom.
    const int pitch = DegreeButtonsSpan / count;
    return {DegreeButtonsLeft, DegreeButtonsTop + pitch * index + RowPitch * (row - 1),
            DegreeButtonWidth, pitch + 1};
}

LayoutPoint Centred(LayoutRect area, LayoutSize outer, LayoutPoint limit)
{
    // A frame larger than the area gives a negative offset: 1000 wide in 800 starts 100 left of
    // the area, unless limit raises it.
    return {std::max(limit.x, area.left + (area.width - outer.width) / 2),
            std::max(limit.y, area.top + (area.height - outer.height) / 2)};
}

bool OpensMaximised(double pixelRatio, LayoutSize outer, LayoutRect workArea)
{
    // Exceeding the work area in one direction is enough.
    return UsableRatio(pixelRatio) > 1 &&
           (outer.width > workArea.width || outer.height > workArea.height);
}

}  // namespace sorinda
