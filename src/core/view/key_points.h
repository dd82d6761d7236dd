#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/kind/curve.h"
#include "core/view/scene.h"
#include "core/view/view_mapping.h"

namespace sorinda {

// What a pupil's step through the key points says where the picture shows none.
constexpr const char* NoKeyPointsText = "表示範囲に特別な点はありません";

// A point of the picture worth pointing at: a vertex, a crossing of an axis or where
// drawn rows meet, with everything that lies there named in one text, such as
// "関数 1 と関数 2 の交点 ((1 + √5)/2, (3 + √5)/2) ≈ (1.62, 2.62)".
struct KeyPoint {
    MeetingPoint at;
    DevicePixel pixel;
    std::string text;
};

// The key points inside the part of the plane shown, in the order the picture's
// description first names them; rows as it reads them, up to the row that stops the
// repaint.
std::vector<KeyPoint> KeyPointsOf(const Scene& scene);

// The key point whose pixel is nearest to device pixel (x, y) within reach device
// pixels, the first of the list among equally near ones.
std::optional<std::size_t> NearestKeyPoint(const std::vector<KeyPoint>& points, int x, int y,
                                           int reach);

}  // namespace sorinda
