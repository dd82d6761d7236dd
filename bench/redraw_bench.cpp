// A whole repaint of the graph at three surface sizes, against the cost of just
// making and filling the bitmap and against the same picture drawn the usual
// QPainter way; and the two repaints of a drag movement with the caches emptied
// first, the floor under what a movement costs the program.

#include <benchmark/benchmark.h>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/color.h"
#include "core/settings/settings.h"
#include "core/view/geometry.h"
#include "core/view/renderer.h"
#include "ten_rows.h"
#include "toolkit/bitmap_canvas.h"
#include "toolkit/fonts.h"

namespace sorinda {
namespace {

constexpr int StartZoomIndex = 2;

const auto& Rows = bench::TenRows;

ViewGeometry Geometry(const benchmark::State& state)
{
    return ComputeGeometry(StartZoomIndex, static_cast<int>(state.range(0)),
                           static_cast<int>(state.range(1)), 50, 50);
}

void BM_AllocateAndFill(benchmark::State& state)
{
    const ViewGeometry view = Geometry(state);
    for (auto _ : state) {
        QImage image(view.Width, view.Height, QImage::Format_RGB32);
        image.fill(0xFF000000u);
        benchmark::DoNotOptimize(image.constBits());
    }
}

const RowReader TenRows = [](int row) { return Rows[static_cast<std::size_t>(row - 1)]; };

void BM_RenderGraph(benchmark::State& state)
{
    const TSettings settings = DefaultSettings();
    const ViewGeometry view = Geometry(state);
    const RowReader& rows = TenRows;
    for (auto _ : state) {
        QImage image(view.Width, view.Height, QImage::Format_RGB32);
        BitmapCanvas canvas(image);
        RenderGraph(canvas, settings, view, rows);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// A drag movement sets the horizontal position, repainting, then the vertical one,
// repainting again, both in the same picture's memory. Before each movement the
// caches hold other memory, as after the window's paint and the X server's copy.
void BM_TwoColdRedraws(benchmark::State& state)
{
    const TSettings settings = DefaultSettings();
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const ViewGeometry first = ComputeGeometry(StartZoomIndex, width, height, 51, 50);
    const ViewGeometry second = ComputeGeometry(StartZoomIndex, width, height, 51, 51);
    QImage image(width, height, QImage::Format_RGB32);
    std::vector<unsigned char> other(std::size_t{64} << 20);
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < other.size(); i += 64) ++other[i];
        benchmark::DoNotOptimize(other.data());
        state.ResumeTiming();
        for (const ViewGeometry& view : {first, second}) {
            BitmapCanvas canvas(image);
            RenderGraph(canvas, settings, view, TenRows);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

QColor Pen(TColor color) { return QColor::fromRgb(0xFF000000u | ResolveColor(color)); }

int Truncated(long double v)
{
    if (!std::isfinite(v)) {
        return 0;
    }
    return static_cast<int>(std::clamp(std::trunc(v), -2147483648.0L, 2147483647.0L));
}

// The same picture with QPainter's ordinary calls: the same loops, segments and
// texts, drawn by drawLine and opaque drawText.
void PaintWithQPainter(QImage& image, const TSettings& settings, const ViewGeometry& view)
{
    const int w = view.Width;
    const int h = view.Height;
    const int s = view.GridStep;
    const int ox = view.OriginX;
    const int oy = view.OriginY;
    QPainter painter(&image);
    painter.fillRect(0, 0, w, h, Pen(settings.ColorGBack));
    const auto gridPen = [&](int i) {
        painter.setPen(i % 2 != 0 ? QPen(Pen(settings.ColorGLine2), settings.SizeGLine2)
                                  : QPen(Pen(settings.ColorGLine1), settings.SizeGLine1));
    };
    for (int i = 1, x = ox + s; x <= w; ++i, x += s) {
        gridPen(i);
        painter.drawLine(x, 0, x, h);
    }
    for (int i = 1, x = ox - s; x >= 0; ++i, x -= s) {
        gridPen(i);
        painter.drawLine(x, 0, x, h);
    }
    for (int i = 1, y = oy + s; y <= h; ++i, y += s) {
        gridPen(i);
        painter.drawLine(0, y, w, y);
    }
    for (int i = 1, y = oy - s; y >= 0; ++i, y -= s) {
        gridPen(i);
        painter.drawLine(0, y, w, y);
    }
    painter.setPen(QPen(Pen(settings.ColorGXYLine), settings.SizeGXYLine));
    painter.drawLine(0, oy, w, oy);
    painter.drawLine(ox, 0, ox, h);

    QFont font(QString::fromUtf8(UiFontFamily));
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(Pen(settings.ColorGMem));
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Pen(settings.ColorGBack));
    const int ascent = QFontMetrics(font).ascent();
    const auto text = [&](int x, int y, int n) {
        painter.drawText(x, y + ascent, QString::number(n));
    };
    const int unit = view.UnitLength;
    text(ox + 2, oy + 2, 0);
    for (int n = 1, x = ox + unit; x < w; ++n, x += unit) text(x - 5, oy + 2, n);
    for (int n = -1, x = ox - unit; x > 0; --n, x -= unit) text(x - 7, oy + 2, n);
    for (int n = -1, y = oy + unit; y < h; --n, y += unit) text(ox + 2, y - 4, n);
    for (int n = 1, y = oy - unit; y > 0; ++n, y -= unit) text(ox + 2, y - 4, n);

    const long double u = unit;
    for (const FunctionRow& row : Rows) {
        const bool degree1 = row.degree == Degree::One;
        const float a = QString::fromStdString(row.aText).toFloat();
        const float b = degree1 ? QString::fromStdString(row.bText).toFloat() : 0.0f;
        const auto value = [&](int k) {
            const long double t = k / u;
            return degree1 ? ((t * a) + b) * u : ((t * a) * t) * u;
        };
        const int d0 = degree1 ? Truncated(u * b) : 0;
        painter.setPen(QPen(Pen(row.color), settings.SizePlotLine));
        for (const int step : {1, -1}) {
            int previousRow = oy - d0;
            const int columns = step > 0 ? w - ox : ox;
            for (int n = 1; n <= columns; ++n) {
                const int k = n * step;
                const int y = oy - Truncated(value(k));
                painter.drawLine(ox + k - step, previousRow, ox + k, y);
                if (!degree1 && (y > h || y < 0)) {
                    break;
                }
                previousRow = y;
            }
        }
    }
}

void BM_QPainterBaseline(benchmark::State& state)
{
    const TSettings settings = DefaultSettings();
    const ViewGeometry view = Geometry(state);
    for (auto _ : state) {
        QImage image(view.Width, view.Height, QImage::Format_RGB32);
        PaintWithQPainter(image, settings, view);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// With --benchmark_repetitions, the fastest run is the one least disturbed by
// other work on the machine.
// The design size, 781 x 764, full HD and 4K, and the sizes in REDRAW_BENCH_SIZES
// ("WxH,WxH"), which the frame benchmark sets to the surfaces it measured.
void Sizes(benchmark::internal::Benchmark* bench)
{
    bench->Args({534, 495})->Args({781, 764})->Args({1920, 1080})->Args({3840, 2160});
    std::istringstream extra(qEnvironmentVariable("REDRAW_BENCH_SIZES").toStdString());
    for (std::string size; std::getline(extra, size, ',');) {
        int width = 0;
        int height = 0;
        char by = 0;
        if (std::istringstream(size) >> width >> by >> height && by == 'x' && width > 0 &&
            height > 0)
            bench->Args({width, height});
    }
    bench->Unit(benchmark::kMicrosecond);
    bench->ComputeStatistics("min", [](const std::vector<double>& times) {
        return *std::min_element(times.begin(), times.end());
    });
}

BENCHMARK(BM_AllocateAndFill)->Apply(Sizes);
BENCHMARK(BM_RenderGraph)->Apply(Sizes);
BENCHMARK(BM_QPainterBaseline)->Apply(Sizes);
// Emptying the caches takes longer than the repaints: a fixed count keeps the run short.
BENCHMARK(BM_TwoColdRedraws)->Apply(Sizes)->Iterations(40);

}  // namespace
}  // namespace sorinda

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    sorinda::RegisterFontSubstitutes();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
