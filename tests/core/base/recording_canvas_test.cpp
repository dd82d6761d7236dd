#include "support/recording_canvas.h"

#include <gtest/gtest.h>

namespace sorinda {
namespace {

TEST(RecordingCanvasTest, SegmentsAreMoveToLineToPairsOnly)
{
    RecordingCanvas canvas;
    canvas.MoveTo(1, 2);
    canvas.LineTo(3, 4);
    canvas.LineTo(5, 6);
    canvas.MoveTo(7, 8);
    canvas.SetPenWidth(2);
    canvas.LineTo(9, 10);
    canvas.MoveTo(11, 12);
    canvas.MoveTo(13, 14);
    canvas.LineTo(15, 16);
    EXPECT_EQ(canvas.Segments(), (std::vector<Segment>{{1, 2, 3, 4}, {13, 14, 15, 16}}));
    EXPECT_EQ(canvas.ops.size(), 9u);
    EXPECT_EQ(canvas.ops[4], CanvasOp::PenWidth(2));
}

}  // namespace
}  // namespace sorinda
