#include "core/entry/function_rows.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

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

TEST(EnterChain, OnlyEnterMovesTheFocus)
{
    const int enter = Key::Enter;
    EXPECT_EQ(KeyDownTarget({3, Box::A}, enter, true), (BoxRef{3, Box::B}));
    EXPECT_EQ(KeyDownTarget({3, Box::A}, enter, false), (BoxRef{4, Box::A}));
    EXPECT_EQ(KeyDownTarget({10, Box::B}, enter, true), (BoxRef{1, Box::A}));
    // Tab, Space, the numeric pad's 1, "1", "A", and Enter's code with a high byte.
    for (int key : {9, 32, 97, 49, 65, 0x10D}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(KeyDownTarget({3, Box::A}, key, true), std::nullopt);
        EXPECT_EQ(KeyDownTarget({3, Box::B}, key, true), std::nullopt);
    }
}

TEST(BoxExit, AnyMoveFromABoxToAnotherControlLeavesIt)
{
    const std::optional<BoxRef> a1 = BoxRef{1, Box::A};
    const std::optional<BoxRef> b1 = BoxRef{1, Box::B};
    const std::optional<BoxRef> a2 = BoxRef{2, Box::A};
    const std::optional<BoxRef> other = std::nullopt;
    EXPECT_TRUE(LeavesBox(a1, b1));
    EXPECT_TRUE(LeavesBox(a1, a2));
    EXPECT_TRUE(LeavesBox(b1, a1));
    EXPECT_TRUE(LeavesBox(a1, other));
    EXPECT_FALSE(LeavesBox(a1, a1));
    EXPECT_FALSE(LeavesBox(other, a1));
    EXPECT_FALSE(LeavesBox(other, other));
}

std::vector<RowChange> Changes(int row, std::initializer_list<std::pair<RowPart, RowAction>> list)
{
    std::vector<RowChange> changes;
    for (const auto& [part, action] : list) changes.push_back({row, part, action});
    return changes;
}

TEST(DegreeSwitch, SetsTheFormulaThenEmptiesBothBoxes)
{
    using enum RowPart;
    using enum RowAction;
    struct Case {
        int button;
        bool bBoxHasFocus;
        std::vector<RowChange> expected;
    };
    const Case cases[] = {
        {1, false,
         Changes(
             1,
             {{SquareLabel, Hide}, {PlusLabel, Show}, {BoxB, Show}, {BoxA, Empty}, {BoxB, Empty}})},
        // Degree 1 keeps the b box shown, so the focus stays in it.
        {1, true,
         Changes(
             1,
             {{SquareLabel, Hide}, {PlusLabel, Show}, {BoxB, Show}, {BoxA, Empty}, {BoxB, Empty}})},
        {2, false,
         Changes(
             1,
             {{SquareLabel, Show}, {PlusLabel, Hide}, {BoxB, Hide}, {BoxA, Empty}, {BoxB, Empty}})},
        {2, true,
         Changes(1, {{SquareLabel, Show},
                     {PlusLabel, Hide},
                     {BoxA, Focus},
                     {BoxB, Hide},
                     {BoxA, Empty},
                     {BoxB, Empty}})},
        {19, false,
         Changes(
             10,
             {{SquareLabel, Hide}, {PlusLabel, Show}, {BoxB, Show}, {BoxA, Empty}, {BoxB, Empty}})},
        {20, true,
         Changes(10, {{SquareLabel, Show},
                      {PlusLabel, Hide},
                      {BoxA, Focus},
                      {BoxB, Hide},
                      {BoxA, Empty},
                      {BoxB, Empty}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(DegreeSwitch(c.button, c.bBoxHasFocus), c.expected);
    }
}

TEST(DegreeSwitch, ButtonsPairUpByRow)
{
    for (int row = 1; row <= RowCount; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(DegreeButton(row, true), 2 * row - 1);
        EXPECT_EQ(DegreeButton(row, false), 2 * row);
        EXPECT_EQ(DegreeButtonRow(2 * row - 1), row);
        EXPECT_EQ(DegreeButtonRow(2 * row), row);
        for (bool degree1 : {true, false})
            EXPECT_EQ(DegreeSwitch(DegreeButton(row, degree1), false).front().row, row);
    }
}

TEST(ClearAllValues, EmptiesEveryABoxThenEveryBBoxAndNothingElse)
{
    const std::vector<RowChange> changes = ClearAllValues();
    ASSERT_EQ(changes.size(), 20u);
    for (std::size_t n = 0; n < changes.size(); ++n) {
        SCOPED_TRACE(n);
        const RowChange expected{static_cast<int>(n % 10) + 1,
                                 n < 10 ? RowPart::BoxA : RowPart::BoxB, RowAction::Empty};
        EXPECT_EQ(changes[n], expected);
    }
}

TEST(RowKeys, AltWithOneTwoOrHWorksTheRow)
{
    struct Case {
        int key;
        bool alt;
        bool ctrlOrMeta;
        std::optional<RowKeyCommand> command;
    };
    const Case cases[] = {
        {'1', true, false, RowKeyCommand::Degree1},
        {'2', true, false, RowKeyCommand::Degree2},
        {'H', true, false, RowKeyCommand::ToggleCurve},
        {'1', false, false, std::nullopt},
        {'H', false, false, std::nullopt},
        {'1', true, true, std::nullopt},
        {'3', true, false, std::nullopt},
        {Key::Enter, true, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(RowKeyCommandFor(c.key, c.alt, c.ctrlOrMeta), c.command);
    }
}

TEST(RowKeyAnnouncementTest, SaysTheRowAndWhatItNowIs)
{
    EXPECT_EQ(RowKeyAnnouncement(3, RowKeyCommand::Degree1, true),
              "関数 3 を y = ax + b にしました");
    EXPECT_EQ(RowKeyAnnouncement(10, RowKeyCommand::Degree2, false),
              "関数 10 を y = ax² にしました");
    EXPECT_EQ(RowKeyAnnouncement(1, RowKeyCommand::ToggleCurve, false),
              "関数 1 のグラフを隠しました");
    EXPECT_EQ(RowKeyAnnouncement(1, RowKeyCommand::ToggleCurve, true),
              "関数 1 のグラフを表示しました");
}
