#pragma once

namespace sorinda {

// Lengths here are pixels of the unscaled layout, as the toolkit places windows and
// controls; on a scaled desktop the toolkit multiplies them by the screen's ratio.
struct LayoutPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const LayoutPoint&, const LayoutPoint&) = default;
};

struct LayoutSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const LayoutSize&, const LayoutSize&) = default;
};

struct LayoutRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

// The main window's size at start: its client area as designed, 774 × 534, with the
// menu bar's height above it, since the menu bar lies inside the window.
LayoutSize MainWindowSize(int menuBarHeight);

// Where the main window's controls stand in a client area of `client` size: the
// status bar along the bottom, the rows' panel on the right, a thin panel on the
// left, and between them the picture's panel with its two scrollbars. Each rectangle
// is in its parent: the panels and the status bar in the client area, the scrollbars
// and the graph panel in the main panel, the picture inside the graph panel's bevel.
// A client area too small for them gives empty rectangles, never negative sizes.
struct ClientLayout {
    LayoutRect statusBar;
    LayoutRect rightPanel;
    LayoutRect leftPanel;
    LayoutRect mainPanel;
    LayoutRect horizontalBar;
    LayoutRect verticalBar;
    LayoutRect graphPanel;
    LayoutRect image;
    friend bool operator==(const ClientLayout&, const ClientLayout&) = default;
};
ClientLayout LayOutClient(LayoutSize client);

// The width of the graph panel's bevel, inside which the picture lies.
constexpr int GraphBevel = 2;

// Where function row `row` (from 1) stands in the rows' panel.
LayoutRect RowPanelBounds(int row);

// Where button `index` (from 0, top to bottom) of `count` degree buttons beside
// function row `row` stands in the rows' panel. The buttons share the height of the
// design's two, each sharing its edge pixel with the next; the panel is no wider.
LayoutRect DegreeButtonBounds(int row, int index, int count);

// The top-left corner of a frame of `outer` size centred in `area`, each coordinate
// truncated toward zero and raised to `limit`'s when it would lie left of or above it.
// Windows centred on the screen keep to its area; the keypad over the main window
// keeps only to the screen's origin.
LayoutPoint Centred(LayoutRect area, LayoutSize outer, LayoutPoint limit);

// Whether the main window opens maximised by itself: on a scaled desktop (pixelRatio
// above 1), when its outer frame does not fit the work area. At 100 % it never does.
bool OpensMaximised(double pixelRatio, LayoutSize outer, LayoutRect workArea);

}  // namespace sorinda
