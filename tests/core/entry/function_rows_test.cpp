#include "core/entry/function_rows.h"

#include <gtest/gtest.h>

using namespace sorinda;

TEST(EnterChain, VisitsEveryRowInBothDegrees)
{
    for (int row = 1; row <= 10; ++row) {
        const int next = row == 10 ? 1 : row + 1;
        SCOPED_TRACE(row);
        EXPECT_EQ(EnterChainTarget({row, Box::A}, true), (BoxRef{row, Box::B}));
        EXPECT_EQ(EnterChainTarget({row, Box::A}, false), (BoxRef{next, Box::A}));
        EXPECT_EQ(EnterChainTarget({row, Box::B}, true), (BoxRef{next, Box::A}));
    }
}
