#pragma once

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "core/base/canvas.h"

namespace sorinda {

// One canvas operation with its arguments; fields an operation does not use stay 0.
struct CanvasOp {
    enum class Kind {
        PenColor,
        PenWidth,
        PenStyle,
        BrushColor,
        FillRect,
        MoveTo,
        LineTo,
        FontColor,
        FontSize,
        TextOut,
    };

    Kind kind = Kind::MoveTo;
    // PenColor/PenWidth/PenStyle/BrushColor/FontColor/FontSize: the value in a.
    // MoveTo/LineTo/TextOut: the point in (a, b). FillRect: left, top, right, bottom.
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
    std::string text;

    static CanvasOp PenColor(TColor color) { return Make(Kind::PenColor, color); }
    static CanvasOp PenWidth(int width) { return Make(Kind::PenWidth, width); }
    static CanvasOp PenStyle(sorinda::PenStyle style)
    {
        return Make(Kind::PenStyle, static_cast<int>(style));
    }
    static CanvasOp BrushColor(TColor color) { return Make(Kind::BrushColor, color); }
    static CanvasOp FillRect(int left, int top, int right, int bottom)
    {
        return Make(Kind::FillRect, left, top, right, bottom);
    }
    static CanvasOp MoveTo(int x, int y) { return Make(Kind::MoveTo, x, y); }
    static CanvasOp LineTo(int x, int y) { return Make(Kind::LineTo, x, y); }
    static CanvasOp FontColor(TColor color) { return Make(Kind::FontColor, color); }
    static CanvasOp FontSize(int points) { return Make(Kind::FontSize, points); }
    static CanvasOp TextOut(int x, int y, std::string text)
    {
        return Make(Kind::TextOut, x, y, 0, 0, std::move(text));
    }

    bool operator==(const CanvasOp&) const = default;

private:
    static CanvasOp Make(Kind kind, int a, int b = 0, int c = 0, int d = 0, std::string text = {})
    {
        CanvasOp op;
        op.kind = kind;
        op.a = a;
        op.b = b;
        op.c = c;
        op.d = d;
        op.text = std::move(text);
        return op;
    }
};

std::ostream& operator<<(std::ostream& out, const CanvasOp& op);

// A straight piece drawn by a move-to directly followed by a line-to.
struct Segment {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool operator==(const Segment&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Segment& segment);

// A canvas that draws nothing and keeps every operation in order, so that a
// picture can be checked operation by operation.
class RecordingCanvas : public Canvas {
public:
    std::vector<CanvasOp> ops;

    void SetPenColor(TColor color) override;
    void SetPenWidth(int width) override;
    void SetPenStyle(PenStyle style) override;
    void SetBrushColor(TColor color) override;
    void FillRect(int left, int top, int right, int bottom) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetFontColor(TColor color) override;
    void SetFontSize(int points) override;
    void TextOut(int x, int y, std::string_view text) override;

    // Every move-to that is directly followed by a line-to, in order.
    std::vector<Segment> Segments() const;
};

}  // namespace sorinda
