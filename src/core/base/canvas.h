#pragma once

#include <string_view>

#include "core/base/tcolor.h"

namespace sorinda {

enum class PenStyle { Solid };

// The drawing operations the renderer and the curve tracer need, nothing more.
// Coordinates are pixels; (0, 0) is the top-left corner of the surface.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void SetPenColor(TColor color) = 0;
    // Width 0 draws one pixel wide; a negative width leaves the pen as it was.
    virtual void SetPenWidth(int width) = 0;
    virtual void SetPenStyle(PenStyle style) = 0;
    virtual void SetBrushColor(TColor color) = 0;
    // Fills [left, right) x [top, bottom) with the brush colour.
    virtual void FillRect(int left, int top, int right, int bottom) = 0;
    virtual void MoveTo(int x, int y) = 0;
    // Draws from the pen position to (x, y) and moves the pen there. A one-pixel
    // line does not paint its end point.
    virtual void LineTo(int x, int y) = 0;
    virtual void SetFontColor(TColor color) = 0;
    // Points, turned into pixels at the surface's own resolution.
    virtual void SetFontSize(int points) = 0;
    // Opaque text: the text cell is filled with the brush colour first. UTF-8.
    virtual void TextOut(int x, int y, std::string_view text) = 0;
};

}  // namespace sorinda
