// The key points of ten rows, worked out once a repaint, and the search for the one
// under the pointer that a mouse movement may cost.

#include <benchmark/benchmark.h>

#include <array>

#include "core/view/geometry.h"
#include "core/view/key_points.h"
#include "ten_rows.h"

namespace sorinda {
namespace {

Scene TenRows()
{
    return Scene{ComputeGeometry(2, 534, 495, 50, 50), bench::TenRows, TSettings{}, '.'};
}

void BM_KeyPointsOfARepaint(benchmark::State& state)
{
    const Scene scene = TenRows();
    for (auto _ : state) benchmark::DoNotOptimize(KeyPointsOf(scene));
}
BENCHMARK(BM_KeyPointsOfARepaint)->Unit(benchmark::kMicrosecond);

void BM_NearestKeyPointOfAMove(benchmark::State& state)
{
    const Scene scene = TenRows();
    const auto points = KeyPointsOf(scene);
    state.counters["points"] = static_cast<double>(points.size());
    int x = 0;
    for (auto _ : state) {
        // A pointer sweeping the picture, as a move gives it.
        x = (x + 7) % scene.view.Width;
        benchmark::DoNotOptimize(NearestKeyPoint(points, x, scene.view.Height / 2, 6));
    }
}
BENCHMARK(BM_NearestKeyPointOfAMove)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace sorinda

BENCHMARK_MAIN();
