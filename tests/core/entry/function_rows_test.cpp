#include "core/entry/function_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace sorinda;

TEST(FunctionRowsTest, EnterChainVisitsEveryRowInBothDegrees)
{
    for (int row = 1; row <= 10; ++row) {
        const int next = row == 10 ? 1 : row + 1;
        SCOPED_TRACE(row);
        EXPECT_EQ(EnterChainTarget({row, Box::A}, Degree::One), (BoxRef{row, Box::B}));
        EXPECT_EQ(EnterChainTarget({row, Box::A}, Degree::Two), (BoxRef{next, Box::A}));
        EXPECT_EQ(EnterChainTarget({row, Box::B}, Degree::One), (BoxRef{next, Box::A}));
    }
}

// For every degree, Enter goes through a row's boxes that its degree switch shows,
// each once and in the order of the row, then on to the next row.
TEST(FunctionRowsTest, EnterChainVisitsExactlyTheBoxesTheDegreeSwitchShows)
{
    for (const DegreeRules& rules : DegreeTable) {
        for (int row = 1; row <= RowCount; ++row) {
            SCOPED_TRACE(testing::Message() << rules.formula << ", row " << row);
            std::vector<Box> shown = {Box::A};
            for (const RowChange& change : DegreeSwitch(DegreeButton(row, rules.degree), false)) {
                ASSERT_EQ(change.row, row);
                if (change.part == RowPart::BoxB && change.action == RowAction::Show)
                    shown.push_back(Box::B);
            }
            std::vector<Box> visited;
            BoxRef at{row, Box::A};
            for (int step = 0; step < 3 && at.row == row; ++step) {
                visited.push_back(at.box);
                at = EnterChainTarget(at, rules.degree);
            }
            EXPECT_EQ(visited, shown);
            EXPECT_EQ(at, (BoxRef{row % RowCount + 1, Box::A}));
        }
    }
}

TEST(FunctionRowsTest, OnlyEnterMovesTheFocus)
{
    const int enter = Key::Enter;
    EXPECT_EQ(KeyDownTarget({3, Box::A}, enter, Degree::One), (BoxRef{3, Box::B}));
    EXPECT_EQ(KeyDownTarget({3, Box::A}, enter, Degree::Two), (BoxRef{4, Box::A}));
    EXPECT_EQ(KeyDownTarget({10, Box::B}, enter, Degree::One), (BoxRef{1, Box::A}));
    // Tab, Space, the numeric pad's 1, "1", "A", and Enter's code with a high byte.
    for (int key : {9, 32, 97, 49, 65, 0x10D}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(KeyDownTarget({3, Box::A}, key, Degree::One), std::nullopt);
        EXPECT_EQ(KeyDownTarget({3, Box::B}, key, Degree::One), std::nullopt);
    }
}

TEST(FunctionRowsTest, AnyMoveFromABoxToAnotherControlLeavesIt)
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

TEST(FunctionRowsTest, DegreeSwitchSetsTheFormulaThenEmptiesBothBoxes)
{
    using enum RowPart;
    using enum RowAction;
    using Steps = std::initializer_list<std::pair<RowPart, RowAction>>;
    const Steps toLine = {
        {SuperscriptLabel, Hide}, {PlusLabel, Show}, {BoxB, Show}, {BoxA, Empty}, {BoxB, Empty}};
    const Steps toParabola = {
        {SuperscriptLabel, Show}, {PlusLabel, Hide}, {BoxB, Hide}, {BoxA, Empty}, {BoxB, Empty}};
    const Steps toParabolaFromB = {{SuperscriptLabel, Show},
                                   {PlusLabel, Hide},
                                   {BoxA, Focus},
                                   {BoxB, Hide},
                                   {BoxA, Empty},
                                   {BoxB, Empty}};
    struct Case {
        int button;
        bool bBoxHasFocus;
        int row;
        Steps expected;
    };
    const Case cases[] = {
        {1, false, 1, toLine},
        // Degree 1 keeps the b box shown, so the focus stays in it.
        {1, true, 1, toLine},
        {2, false, 1, toParabola},
        {2, true, 1, toParabolaFromB},
        {19, false, 10, toLine},
        {20, true, 10, toParabolaFromB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(DegreeSwitch(c.button, c.bBoxHasFocus), Changes(c.row, c.expected));
    }
}

// For every degree: each part that follows the degree is shown or hidden once, the a
// box never; the focus leaves a b box before it is hidden and only then; both boxes
// are emptied last.
TEST(FunctionRowsTest, EveryDegreeSwitchSetsEachPartOnceAndNeverHidesTheFocus)
{
    for (const DegreeRules& rules : DegreeTable) {
        for (bool bBoxHasFocus : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << rules.formula << (bBoxHasFocus ? ", b focused" : ""));
            std::vector<RowChange> changes =
                DegreeSwitch(DegreeButton(4, rules.degree), bBoxHasFocus);
            ASSERT_GE(changes.size(), 2u);
            EXPECT_EQ(changes[changes.size() - 2], (RowChange{4, RowPart::BoxA, RowAction::Empty}));
            EXPECT_EQ(changes.back(), (RowChange{4, RowPart::BoxB, RowAction::Empty}));
            changes.resize(changes.size() - 2);
            for (RowPart part : {RowPart::SuperscriptLabel, RowPart::PlusLabel, RowPart::BoxB}) {
                const auto set = [&](const RowChange& c) {
                    return c.part == part &&
                           (c.action == RowAction::Show || c.action == RowAction::Hide);
                };
                EXPECT_EQ(std::ranges::count_if(changes, set), 1) << static_cast<int>(part);
            }
            bool bHidden = false;
            int focusMoves = 0;
            for (const RowChange& change : changes) {
                EXPECT_EQ(change.row, 4);
                if (change.action == RowAction::Focus) {
                    EXPECT_EQ(change.part, RowPart::BoxA);
                    EXPECT_FALSE(bHidden) << "the focus moves after its box is hidden";
                    ++focusMoves;
                } else {
                    EXPECT_NE(change.part, RowPart::BoxA);
                    EXPECT_NE(change.action, RowAction::Empty);
                }
                bHidden = bHidden || change == RowChange{4, RowPart::BoxB, RowAction::Hide};
            }
            EXPECT_EQ(focusMoves, bBoxHasFocus && bHidden ? 1 : 0);
        }
    }
}

// Every row has one button for each degree, numbered from 1 without gaps, row by row.
TEST(FunctionRowsTest, DegreeButtonsPairUpByRow)
{
    for (int row = 1; row <= RowCount; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(DegreeButton(row, Degree::One), 2 * row - 1);
        EXPECT_EQ(DegreeButton(row, Degree::Two), 2 * row);
        EXPECT_EQ(DegreeButtonRow(2 * row - 1), row);
        EXPECT_EQ(DegreeButtonRow(2 * row), row);
        for (Degree degree : {Degree::One, Degree::Two})
            EXPECT_EQ(DegreeSwitch(DegreeButton(row, degree), false).front().row, row);
    }
    std::vector<int> buttons;
    for (int row = 1; row <= RowCount; ++row) {
        for (const DegreeRules& rules : DegreeTable) {
            const int button = DegreeButton(row, rules.degree);
            EXPECT_EQ(DegreeButtonRow(button), row);
            EXPECT_EQ(DegreeOfButton(button), rules.degree);
            buttons.push_back(button);
        }
    }
    std::vector<int> numbered(buttons.size());
    std::iota(numbered.begin(), numbered.end(), 1);
    EXPECT_EQ(buttons, numbered);
}

TEST(FunctionRowsTest, ClearAllValuesEmptiesEveryABoxThenEveryBBoxAndNothingElse)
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

TEST(FunctionRowsTest, AltWithOneTwoOrHWorksTheRow)
{
    struct Case {
        int key;
        bool alt;
        bool ctrlOrMeta;
        std::optional<RowKeyCommand> command;
    };
    const Case cases[] = {
        {'1', true, false, Degree::One},   {'2', true, false, Degree::Two},
        {'H', true, false, ToggleCurve{}}, {'1', false, false, std::nullopt},
        {'H', false, false, std::nullopt}, {'1', true, true, std::nullopt},
        {'3', true, false, std::nullopt},  {Key::Enter, true, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(RowKeyCommandFor(c.key, c.alt, c.ctrlOrMeta), c.command);
    }
}

TEST(FunctionRowsTest, RowKeyAnnouncementSaysTheRowAndWhatItNowIs)
{
    EXPECT_EQ(RowKeyAnnouncement(3, Degree::One, true, false), "関数 3 を y = ax + b にしました");
    EXPECT_EQ(RowKeyAnnouncement(10, Degree::Two, false, false), "関数 10 を y = ax² にしました");
    EXPECT_EQ(RowKeyAnnouncement(1, ToggleCurve{}, false, false), "関数 1 のグラフを隠しました");
    EXPECT_EQ(RowKeyAnnouncement(1, ToggleCurve{}, true, false), "関数 1 のグラフを表示しました");
}

// A degree switch empties the row: a screen reader hears it when there was text to lose.
TEST(FunctionRowsTest, RowKeyAnnouncementSaysWhenTheSwitchErasedCoefficients)
{
    EXPECT_EQ(RowKeyAnnouncement(2, Degree::One, true, true),
              "関数 2 を y = ax + b にしました。係数を消しました。");
    EXPECT_EQ(RowKeyAnnouncement(10, Degree::Two, false, true),
              "関数 10 を y = ax² にしました。係数を消しました。");
    // Hiding or showing the curve keeps the texts.
    EXPECT_EQ(RowKeyAnnouncement(1, ToggleCurve{}, false, true), "関数 1 のグラフを隠しました");
    EXPECT_EQ(RowKeyAnnouncement(1, ToggleCurve{}, true, true), "関数 1 のグラフを表示しました");
}

// The toolkit's letters, digits and both Enter keys are the core's keys; every other
// toolkit key is none, whatever its low bits hold (F2 is 0x01000031, F25 0x01000048).
TEST(FunctionRowsTest, CoreKeyKnowsOnlyLettersDigitsAndEnter)
{
    EXPECT_EQ(CoreKey(ToolkitKey::Return), Key::Enter);
    EXPECT_EQ(CoreKey(ToolkitKey::Enter), Key::Enter);
    EXPECT_EQ(CoreKey('1'), '1');
    EXPECT_EQ(CoreKey('H'), 'H');
    EXPECT_EQ(CoreKey(0x01000031), Key::None);
    EXPECT_EQ(CoreKey(0x01000048), Key::None);
    EXPECT_EQ(CoreKey(Key::Enter), Key::None);  // no toolkit key is a carriage return
    long long known = 0;
    // Every toolkit key code lies below 0x02000000; a character's is its code point.
    for (int key = -1; key < 0x02000000; ++key) {
        const bool letterOrDigit = (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
        const bool enter = key == ToolkitKey::Return || key == ToolkitKey::Enter;
        const int core = CoreKey(key);
        if (letterOrDigit) {
            ASSERT_EQ(core, key) << std::hex << key;
        } else if (enter) {
            ASSERT_EQ(core, Key::Enter) << std::hex << key;
        } else {
            ASSERT_EQ(core, Key::None) << std::hex << key;
            continue;
        }
        ++known;
    }
    EXPECT_EQ(known, 10 + 26 + 2);
}

// Only the row keys themselves work a row: no other toolkit key, however its low
// 16 bits read, chooses a degree, hides a curve or walks the Enter chain.
TEST(FunctionRowsTest, OnlyTheRowKeysThemselvesWorkTheRow)
{
    for (int key = 0; key < 0x02000000; ++key) {
        const int core = CoreKey(key);
        const bool rowKey = RowKeyCommandFor(core, true, false).has_value();
        const bool moves = KeyDownTarget({1, Box::A}, core, Degree::One).has_value();
        if (!rowKey && !moves) continue;
        const bool isRowKey = key == 'H' || key == ToolkitKey::Return || key == ToolkitKey::Enter ||
                              std::ranges::any_of(DegreeTable, [key](const DegreeRules& rules) {
                                  return key == rules.key;
                              });
        ASSERT_TRUE(isRowKey) << std::hex << key;
    }
}

// Every degree has one key of its own, and a screen reader tells the degrees apart.
TEST(FunctionRowsTest, EveryDegreeHasItsOwnKeyAndAnnouncement)
{
    std::vector<std::string> announcements;
    for (const DegreeRules& rules : DegreeTable) {
        SCOPED_TRACE(rules.formula);
        int keys = 0;
        for (int key = 0; key <= 0xFFFF; ++key)
            if (RowKeyCommandFor(key, true, false) == RowKeyCommand(rules.degree)) ++keys;
        EXPECT_EQ(keys, 1);
        const std::string said = RowKeyAnnouncement(1, rules.degree, true, false);
        EXPECT_EQ(std::ranges::count(announcements, said), 0) << said;
        announcements.push_back(said);
    }
}

// What a screen reader calls each control of a row, for the first, a middle and the last row.
TEST(FunctionRowsTest, RowControlsAreNamedAfterTheRow)
{
    struct Case {
        int row;
        const char* name;
        const char* boxA;
        const char* boxB;
        const char* check;
        const char* degreeOne;
        const char* degreeTwo;
    };
    const Case cases[] = {
        {1, "関数 1", "関数 1 の係数 a", "関数 1 の係数 b", "関数 1 を表示",
         "関数 1 の次数 1 (y = ax + b)", "関数 1 の次数 2 (y = ax²)"},
        {7, "関数 7", "関数 7 の係数 a", "関数 7 の係数 b", "関数 7 を表示",
         "関数 7 の次数 1 (y = ax + b)", "関数 7 の次数 2 (y = ax²)"},
        {10, "関数 10", "関数 10 の係数 a", "関数 10 の係数 b", "関数 10 を表示",
         "関数 10 の次数 1 (y = ax + b)", "関数 10 の次数 2 (y = ax²)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(FunctionRowName(c.row), c.name);
        EXPECT_EQ(BoxName({c.row, Box::A}), c.boxA);
        EXPECT_EQ(BoxName({c.row, Box::B}), c.boxB);
        EXPECT_EQ(CurveCheckName(c.row), c.check);
        EXPECT_EQ(DegreeButtonName(c.row, Degree::One), c.degreeOne);
        EXPECT_EQ(DegreeButtonName(c.row, Degree::Two), c.degreeTwo);
    }
}

// A box's help names the formulas that show it, the last degree first, and every key of
// the boxes; the check box and the degree buttons name the key that works them.
TEST(FunctionRowsTest, HelpTextsNameTheFormulasAndTheKeys)
{
    const std::string keys =
        "Alt+1: y = ax + b、Alt+2: y = ax²、Alt+H: グラフの表示/非表示、"
        "Alt+矢印キー: グラフの移動、F4: 入力アシスト";
    EXPECT_EQ(BoxHelp(Box::A), "y = ax² または y = ax + b の a。" + keys);
    EXPECT_EQ(BoxHelp(Box::B), "y = ax + b の b。" + keys);
    EXPECT_EQ(CurveCheckHelp(), "入力欄で Alt+H");
    EXPECT_EQ(DegreeButtonHelp(Degree::One), "入力欄で Alt+1");
    EXPECT_EQ(DegreeButtonHelp(Degree::Two), "入力欄で Alt+2");
}
