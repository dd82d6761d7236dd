#include "toolkit/bitmap_canvas.h"

#include <QLineF>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <limits>

#include "core/base/scale.h"
#include "toolkit/system_colors.h"

namespace sorinda {
namespace {

using Int128 = __int128;

constexpr int DefaultFontPoints = 9;
constexpr std::size_t SharedCacheCapacity = 1024;

// points * 96 / 72 rounded half up; positive sizes only.
constexpr std::int64_t PixelsForPoints(int points) { return (std::int64_t{points} * 8 + 3) / 6; }

// glibc's wmemset uses the CPU's fast string stores, which fill long rows
// without first reading them from memory.
static_assert(sizeof(wchar_t) == sizeof(QRgb));
void FillPixels(QRgb* first, QRgb* last, QRgb pixel)
{
    std::wmemset(reinterpret_cast<wchar_t*>(first), static_cast<wchar_t>(pixel),
                 static_cast<std::size_t>(last - first));
}

Int128 FloorDiv(Int128 a, Int128 b)  // b > 0
{
    const Int128 q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

Int128 CeilDiv(Int128 a, Int128 b)  // b > 0
{
    return -FloorDiv(-a, b);
}

// Pixels i of the half-open run from `from` towards `to` (to excluded), clipped
// to [0, size): the first and last coordinate, or false when none is left.
bool ClipRun(std::int64_t from, std::int64_t to, std::int64_t size, std::int64_t& first,
             std::int64_t& last)
{
    const std::int64_t lo = from < to ? from : to + 1;
    const std::int64_t hi = from < to ? to - 1 : from;
    first = std::max<std::int64_t>(lo, 0);
    last = std::min<std::int64_t>(hi, size - 1);
    return first <= last;
}

}  // namespace

TextCellCache& SharedTextCells()
{
    static TextCellCache cache(SharedCacheCapacity);
    return cache;
}

BitmapCanvas::BitmapCanvas(QImage& image, double pixelRatio, TextCellCache& textCells)
    : image_(image),
      textCells_(textCells),
      pixelRatio_(UsableRatio(pixelRatio)),
      fontPixelSize_(
          ScaledLength(static_cast<int>(PixelsForPoints(DefaultFontPoints)), pixelRatio_))
{
    if (image_.format() != QImage::Format_RGB32) {
        image_.convertTo(QImage::Format_RGB32);
    }
    bits_ = reinterpret_cast<QRgb*>(image_.bits());
    stride_ = image_.bytesPerLine() / std::int64_t{sizeof(QRgb)};
    width_ = image_.width();
    height_ = image_.height();
}

BitmapCanvas::~BitmapCanvas() { Flush(); }

void BitmapCanvas::SetPenColor(TColor color) { penColor_ = ResolveColor(color); }

void BitmapCanvas::SetPenWidth(int width)
{
    if (width >= 0) {
        penWidth_ = width;
    }
}

void BitmapCanvas::SetPenStyle(PenStyle)
{
    // Solid is the only style there is.
}

void BitmapCanvas::SetBrushColor(TColor color) { brushColor_ = ResolveColor(color); }

void BitmapCanvas::FillRect(int left, int top, int right, int bottom)
{
    const int x0 = std::max(left, 0);
    const int x1 = std::min(right, width_);
    const int y0 = std::max(top, 0);
    const int y1 = std::min(bottom, height_);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    Hold(x0, y0, x1, y1, Opaque(brushColor_));
}

void BitmapCanvas::Hold(int left, int top, int right, int bottom, QRgb pixel)
{
    if (!held_.empty() && (top != heldTop_ || bottom != heldBottom_)) {
        Flush();
    }
    heldTop_ = top;
    heldBottom_ = bottom;
    held_.push_back({left, right, pixel});
}

void BitmapCanvas::Flush()
{
    if (held_.empty()) {
        return;
    }
    const auto paint = [this](QRgb* row, std::vector<HeldSpan>::const_iterator span) {
        for (; span != held_.cend(); ++span) {
            if (span->right - span->left == 1) {
                row[span->left] = span->pixel;
            } else {
                FillPixels(row + span->left, row + span->right, span->pixel);
            }
        }
    };
    // A span across the whole width hides the spans before it; from there on
    // every held row is the same, so it is made once and copied.
    const auto whole = std::find_if(held_.crbegin(), held_.crend(), [this](const HeldSpan& span) {
        return span.left == 0 && span.right == width_;
    });
    if (whole != held_.crend()) {
        rowBuffer_.resize(static_cast<std::size_t>(width_));
        paint(rowBuffer_.data(), std::prev(whole.base()));
        const auto bytes = static_cast<std::size_t>(width_) * sizeof(QRgb);
        for (std::int64_t y = heldTop_; y < heldBottom_; ++y) {
            std::memcpy(bits_ + y * stride_, rowBuffer_.data(), bytes);
        }
    } else {
        for (std::int64_t y = heldTop_; y < heldBottom_; ++y) {
            paint(bits_ + y * stride_, held_.cbegin());
        }
    }
    held_.clear();
}

void BitmapCanvas::MoveTo(int x, int y)
{
    penX_ = x;
    penY_ = y;
}

void BitmapCanvas::LineTo(int x, int y)
{
    if (penWidth_ <= 1) {
        DrawThinLine(penX_, penY_, x, y);
    } else {
        DrawWideLine(penX_, penY_, x, y);
    }
    penX_ = x;
    penY_ = y;
}

// Pixel rule: along the major axis (x when |dx| >= |dy|) every position from
// the start up to, not including, the end gets one pixel; its minor coordinate
// is the exact line's value there rounded half up, v0 + floor((2·n·dv + D) /
// (2·D)) for step n of D = |du| steps. The line's value at a position does not
// depend on the direction, so a segment and its reverse share all pixels but
// their ends. Clipping finds the first and last visible step exactly in 128-bit
// arithmetic, so the cost is bounded by the visible part.
void BitmapCanvas::DrawThinLine(int x0, int y0, int x1, int y1)
{
    const std::int64_t width = width_;
    const std::int64_t height = height_;
    if (std::max(x0, x1) < 0 || std::min<std::int64_t>(x0, x1) >= width || std::max(y0, y1) < 0 ||
        std::min<std::int64_t>(y0, y1) >= height) {
        return;
    }
    const std::int64_t dx = std::int64_t{x1} - x0;
    const std::int64_t dy = std::int64_t{y1} - y0;
    const QRgb pixel = Opaque(penColor_);
    std::int64_t first = 0;
    std::int64_t last = 0;

    if (dy == 0) {
        if (ClipRun(x0, x1, width, first, last)) {
            Flush();
            QRgb* const row = bits_ + y0 * stride_;
            FillPixels(row + first, row + last + 1, pixel);
        }
        return;
    }
    if (dx == 0) {
        if (ClipRun(y0, y1, height, first, last)) {
            Hold(x0, int(first), x0 + 1, int(last + 1), pixel);
        }
        return;
    }
    Flush();

    // u: major axis, v: minor axis.
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const std::int64_t u0 = xMajor ? x0 : y0;
    const std::int64_t v0 = xMajor ? y0 : x0;
    const std::int64_t du = xMajor ? dx : dy;
    const std::int64_t dv = xMajor ? dy : dx;
    const std::int64_t uSize = xMajor ? width : height;
    const std::int64_t vSize = xMajor ? height : width;
    const std::int64_t su = du > 0 ? 1 : -1;
    const std::int64_t sv = dv > 0 ? 1 : -1;
    const std::int64_t steps = du * su;
    const std::int64_t slope = dv * sv;
    // Mirroring v for a falling line turns "half up" into floor((2·n·|dv| + D − 1) / (2·D)).
    const std::int64_t bias = sv > 0 ? steps : steps - 1;
    const std::int64_t twoSteps = 2 * steps;
    const std::int64_t twoSlope = 2 * slope;

    std::int64_t nFirst = 0;
    std::int64_t nLast = steps - 1;
    const bool inside = std::min(x0, x1) >= 0 && std::max<std::int64_t>(x0, x1) < width &&
                        std::min(y0, y1) >= 0 && std::max<std::int64_t>(y0, y1) < height;
    if (!inside) {
        // Steps whose u lies in [0, uSize).
        const std::int64_t uLo = su > 0 ? -u0 : u0 - (uSize - 1);
        const std::int64_t uHi = su > 0 ? uSize - 1 - u0 : u0;
        // Steps whose offset k = |v − v0| keeps v in [0, vSize).
        const std::int64_t kLo = sv > 0 ? -v0 : v0 - (vSize - 1);
        const std::int64_t kHi = sv > 0 ? vSize - 1 - v0 : v0;
        // First step whose offset is at least k: 2·n·slope + bias >= 2·steps·k.
        const auto firstAtLeast = [&](std::int64_t k) {
            const Int128 need = Int128{twoSteps} * k - bias;
            return need <= 0 ? Int128{0} : CeilDiv(need, twoSlope);
        };
        const Int128 lo = std::max<Int128>({Int128{0}, uLo, firstAtLeast(kLo)});
        const Int128 hi = std::min<Int128>({Int128{nLast}, uHi, firstAtLeast(kHi + 1) - 1});
        if (lo > hi) {
            return;
        }
        nFirst = static_cast<std::int64_t>(lo);
        nLast = static_cast<std::int64_t>(hi);
    }

    std::int64_t offset = 0;
    std::int64_t error = bias;
    if (nFirst > 0) {
        const Int128 numerator = Int128{twoSlope} * nFirst + bias;
        offset = static_cast<std::int64_t>(numerator / twoSteps);
        error = static_cast<std::int64_t>(numerator % twoSteps);
    }
    const std::int64_t u = u0 + su * nFirst;
    const std::int64_t v = v0 + sv * offset;
    std::int64_t index = xMajor ? v * stride_ + u : u * stride_ + v;
    const std::int64_t uStep = xMajor ? su : su * stride_;
    const std::int64_t vStep = xMajor ? sv * stride_ : sv;
    for (std::int64_t n = nFirst; n <= nLast; ++n) {
        bits_[index] = pixel;
        index += uStep;
        error += twoSlope;
        if (error >= twoSteps) {
            error -= twoSteps;
            index += vStep;
        }
    }
}

void BitmapCanvas::DrawWideLine(int x0, int y0, int x1, int y1)
{
    if (image_.isNull()) {
        return;
    }
    // Cut the segment to the image grown by more than half the pen, so that
    // far-away ends neither overflow nor make the stroker work, and the cut
    // ends with their caps stay out of sight.
    const double margin = penWidth_ + 2.0;
    const double left = -margin;
    const double top = -margin;
    const double right = width_ + margin;
    const double bottom = height_ + margin;
    const double dx = double(x1) - x0;
    const double dy = double(y1) - y0;
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) {
                return;
            }
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    if (t0 > t1) {
        return;
    }
    Flush();
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
    }
    painter_->setPen(QPen(QColor::fromRgb(Opaque(penColor_)), penWidth_, Qt::SolidLine,
                          Qt::RoundCap, Qt::RoundJoin));
    painter_->drawLine(QLineF(x0 + t0 * dx, y0 + t0 * dy, x0 + t1 * dx, y0 + t1 * dy));
}

void BitmapCanvas::SetFontColor(TColor color) { fontColor_ = ResolveColor(color); }

void BitmapCanvas::SetFontSize(int points)
{
    if (const std::int64_t pixels = PixelsForPoints(points);
        pixels > 0 && pixels <= std::numeric_limits<int>::max()) {
        fontPixelSize_ = ScaledLength(static_cast<int>(pixels), pixelRatio_);
    }
}

void BitmapCanvas::TextOut(int x, int y, std::string_view text)
{
    const QImage& cell = textCells_.Cell(text, fontPixelSize_, fontColor_, brushColor_);
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + cell.width(), width_);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + cell.height(), height_);
    if (left >= right || top >= bottom) {
        return;
    }
    Flush();
    const auto bytes = static_cast<std::size_t>(right - left) * sizeof(QRgb);
    for (std::int64_t row = top; row < bottom; ++row) {
        const auto* source = reinterpret_cast<const QRgb*>(cell.constScanLine(int(row - y)));
        QRgb* const target = bits_ + row * stride_;
        std::memcpy(target + left, source + (left - x), bytes);
    }
}

}  // namespace sorinda
