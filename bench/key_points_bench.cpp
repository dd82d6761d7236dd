// The key points of ten rows, worked out once a repaint, and the search for the one
// under the pointer that a mouse movement may cost.

#include <benchmark/benchmark.h>

#include <array>

#include "core/view/geometry.h"
#include "core/view/key_points.h"

namespace sorinda {
namespace {

// Five parabolas and five lines, as the repaint benchmark draws them.
Scene TenRows()
{
    Scene scene{ComputeGeometry(2, 534, 495, 50, 50), {}, TSettings{}, '.'};
    scene.rows = {{
        {true, Degree::Two, "0.5", "", 0x0000FF00},
        {true, Degree::Two, "1", "", 0x0000FFFF},
        {true, Degree::Two, "-2", "", 0x000000FF},
        {true, Degree::Two, "0.1", "", 0x00FFFF00},
        {true, Degree::Two, "3", "", 0x00FF00FF},
        {true, Degree::One, "1", "0", 0x0000D7D7},
        {true, Degree::One, "-0.5", "2", 0x00FEB4B8},
        {true, Degree::One, "2", "-1", 0x008080FF},
        {true, Degree::One, "0.2", "3", 0x001DA8FC},
        {true, Degree::One, "-3", "1", 0x00B7EE59},
    }};
    return scene;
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
