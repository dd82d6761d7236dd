#pragma once

#include <QImage>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/base/canvas.h"
#include "core/base/color.h"
#include "toolkit/text_cell_cache.h"

class QPainter;

namespace sorinda {

// The cache every BitmapCanvas uses unless it is given another.
TextCellCache& SharedTextCells();

// Draws into a caller-owned image (turned into RGB32 if it is not), which must
// outlive the canvas. One-pixel lines, rectangles and text cells are written
// straight into the pixels; wider pens go through QPainter. Rectangles and
// vertical lines over the same rows are held back and written row by row
// together (a grid drawn column by column would otherwise touch memory a row
// apart at every pixel), so the picture is complete only when the canvas is
// destroyed. Coordinates are the image's pixels whatever its device pixel ratio;
// pixelRatio only sets the resolution of font sizes (96 dpi times the ratio).
class BitmapCanvas : public Canvas {
public:
    explicit BitmapCanvas(QImage& image, double pixelRatio = 1.0,
                          TextCellCache& textCells = SharedTextCells());
    ~BitmapCanvas() override;
    BitmapCanvas(const BitmapCanvas&) = delete;
    BitmapCanvas& operator=(const BitmapCanvas&) = delete;

    void SetPenColor(TColor color) override;
    void SetPenWidth(int width) override;
    void SetPenStyle(PenStyle style) override;
    void SetBrushColor(TColor color) override;
    void FillRect(int left, int top, int right, int bottom) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetFontColor(TColor color) override;
    // Points at 96 dpi rounded half up, then times the pixel ratio rounded half
    // up; a size that gives no whole pixel (or more than an int holds) is ignored.
    void SetFontSize(int points) override;
    void TextOut(int x, int y, std::string_view text) override;

private:
    struct HeldSpan {
        int left;
        int right;
        QRgb pixel;
    };

    // Queues [left, right) x [top, bottom); a new row range writes the queue first.
    void Hold(int left, int top, int right, int bottom, QRgb pixel);
    void Flush();
    void DrawThinLine(int x0, int y0, int x1, int y1);
    void DrawWideLine(int x0, int y0, int x1, int y1);

    QImage& image_;
    // The image's pixels, taken once: drawing neither resizes nor shares it.
    QRgb* bits_ = nullptr;
    std::int64_t stride_ = 0;  // in pixels
    int width_ = 0;
    int height_ = 0;
    TextCellCache& textCells_;
    double pixelRatio_;
    std::unique_ptr<QPainter> painter_;  // begun at the first wide line
    Rgb penColor_ = 0x000000;
    int penWidth_ = 1;
    Rgb brushColor_ = 0xFFFFFF;
    Rgb fontColor_ = 0x000000;
    int fontPixelSize_;
    int penX_ = 0;
    int penY_ = 0;
    std::vector<HeldSpan> held_;  // in drawing order, all over the same rows
    int heldTop_ = 0;
    int heldBottom_ = 0;
    std::vector<QRgb> rowBuffer_;
};

}  // namespace sorinda
