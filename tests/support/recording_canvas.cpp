#include "support/recording_canvas.h"

#include <ostream>

namespace sorinda {

std::ostream& operator<<(std::ostream& out, const CanvasOp& op)
{
    using K = CanvasOp::Kind;
    switch (op.kind) {
        case K::PenColor:
            return out << "PenColor(0x" << std::hex << op.a << std::dec << ")";
        case K::PenWidth:
            return out << "PenWidth(" << op.a << ")";
        case K::PenStyle:
            return out << "PenStyle(" << op.a << ")";
        case K::BrushColor:
            return out << "BrushColor(0x" << std::hex << op.a << std::dec << ")";
        case K::FillRect:
            return out << "FillRect(" << op.a << ", " << op.b << ", " << op.c << ", " << op.d
                       << ")";
        case K::MoveTo:
            return out << "MoveTo(" << op.a << ", " << op.b << ")";
        case K::LineTo:
            return out << "LineTo(" << op.a << ", " << op.b << ")";
        case K::FontColor:
            return out << "FontColor(0x" << std::hex << op.a << std::dec << ")";
        case K::FontSize:
            return out << "FontSize(" << op.a << ")";
        case K::TextOut:
            return out << "TextOut(" << op.a << ", " << op.b << ", \"" << op.text << "\")";
    }
    return out << "?";
}

std::ostream& operator<<(std::ostream& out, const Segment& segment)
{
    return out << "(" << segment.x0 << ", " << segment.y0 << ")-(" << segment.x1 << ", "
               << segment.y1 << ")";
}

void RecordingCanvas::SetPenColor(TColor color) { ops.push_back(CanvasOp::PenColor(color)); }
void RecordingCanvas::SetPenWidth(int width) { ops.push_back(CanvasOp::PenWidth(width)); }
void RecordingCanvas::SetPenStyle(PenStyle style) { ops.push_back(CanvasOp::PenStyle(style)); }
void RecordingCanvas::SetBrushColor(TColor color) { ops.push_back(CanvasOp::BrushColor(color)); }

void RecordingCanvas::FillRect(int left, int top, int right, int bottom)
{
    ops.push_back(CanvasOp::FillRect(left, top, right, bottom));
}

void RecordingCanvas::MoveTo(int x, int y) { ops.push_back(CanvasOp::MoveTo(x, y)); }
void RecordingCanvas::LineTo(int x, int y) { ops.push_back(CanvasOp::LineTo(x, y)); }
void RecordingCanvas::SetFontColor(TColor color) { ops.push_back(CanvasOp::FontColor(color)); }
void RecordingCanvas::SetFontSize(int points) { ops.push_back(CanvasOp::FontSize(points)); }

void RecordingCanvas::TextOut(int x, int y, std::string_view text)
{
    ops.push_back(CanvasOp::TextOut(x, y, std::string(text)));
}

std::vector<Segment> RecordingCanvas::Segments() const
{
    std::vector<Segment> segments;
    for (std::size_t i = 1; i < ops.size(); ++i) {
        const CanvasOp& from = ops[i - 1];
        const CanvasOp& to = ops[i];
        if (from.kind == CanvasOp::Kind::MoveTo && to.kind == CanvasOp::Kind::LineTo)
            segments.push_back({from.a, from.b, to.a, to.b});
    }
    return segments;
}

}  // namespace sorinda
