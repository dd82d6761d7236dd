#include "core/view/geometry.h"

#include <gtest/gtest.h>

namespace sorinda {
namespace {

TEST(GeometryTest, LengthsAreDevicePixelsOfTheScaledLayout)
{
    const ViewGeometry view = ComputeGeometry(2, 801, 743, 50, 50, 1.5);
    EXPECT_EQ(view.Width, 801);
    EXPECT_EQ(view.Height, 743);
    EXPECT_EQ(view.GridStep, 23);  // 15 × 1.5 = 22.5, rounded half up
    EXPECT_EQ(view.UnitLength, 46);
    EXPECT_EQ(view.OriginX, 400);
    EXPECT_EQ(view.OriginY, 371);
    EXPECT_EQ(view.PixelRatio, 1.5);
}

TEST(GeometryTest, UnscaledByDefault)
{
    const ViewGeometry view = ComputeGeometry(15, 534, 495, 0, 100);
    EXPECT_EQ(view.GridStep, 80);
    EXPECT_EQ(view.UnitLength, 160);
    EXPECT_EQ(view.OriginX, 0);
    EXPECT_EQ(view.OriginY, 495);
    EXPECT_EQ(view.PixelRatio, 1.0);
}

// Where the zoom step times the ratio is a whole number of pixels, a surface of the
// design size spans exactly as many units, with the origin at the same unit, as at 100 %.
TEST(GeometryTest, ScaledSurfaceShowsTheSamePartOfTheGraph)
{
    for (const double ratio : {1.5, 2.0, 3.0}) {
        for (int zoom = 0; zoom <= MaxZoomIndex; ++zoom) {
            if (zoom % 2 == 0 && ratio == 1.5) continue;  // odd steps give half pixels
            const ViewGeometry plain = ComputeGeometry(zoom, 536, 496, 25, 50);
            const ViewGeometry scaled = ComputeGeometry(
                zoom, static_cast<int>(536 * ratio), static_cast<int>(496 * ratio), 25, 50, ratio);
            EXPECT_EQ(scaled.Width * plain.UnitLength, plain.Width * scaled.UnitLength)
                << "zoom " << zoom << " at " << ratio;
            EXPECT_EQ(scaled.OriginX * plain.UnitLength, plain.OriginX * scaled.UnitLength)
                << "zoom " << zoom << " at " << ratio;
            EXPECT_EQ(scaled.OriginY * plain.UnitLength, plain.OriginY * scaled.UnitLength)
                << "zoom " << zoom << " at " << ratio;
        }
    }
}

}  // namespace
}  // namespace sorinda
