#pragma once

#include <string>

#include "core/view/geometry.h"

namespace sorinda {

struct TDragState {
    bool Dragging = false;
    int StartX = 0;
    int StartY = 0;
    int StartPosition1 = 0;
    int StartPosition2 = 0;
};

// "マウスカーソルの位置： ( x , y )" for the pointer at pixel (x, y).
std::string PointerReadout(const ViewGeometry& view, int x, int y);

// A single-precision value with exactly two decimals, ties to even, never "-0.00".
std::string FormatFixed2(float value);

// The scrollbar position a drag gives: (pointer − start) × 100 ÷ extent + startPosition,
// limited to 0…100 and truncated.
int PanPosition(int pointer, int start, int extent, int startPosition);

}  // namespace sorinda
