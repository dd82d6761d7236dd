/*
 * Drives a TColorBox with keys, mouse clicks and focus changes, and checks its current entry, its
 * colour and whether the colour chooser opens. TColor values hold red in the lowest byte, so
 * 0x00302010 is red 0x10, green 0x20, blue 0x30. The chooser is modal, so its answer is queued on
 * a Modals object before the input that opens it, and WaitAnswered then confirms that it came. The
 * two tests of plain values build a box of their own and queue no answers.
 */
#include "settings/color_box.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QColorDialog>
#include <QTest>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/color.h"
#include "dialog_testing.h"
#include "support/ui/modals.h"

namespace sorinda {
namespace {

using namespace test;

// A colour list with the keyboard in a window with one other control.
class ColorBoxTest : public ::testing::Test {
protected:
    // The focus is set once the window is active, since the tests send their keys to whatever
    // widget has the focus.
    void SetUp() override
    {
        box_ = new TColorBox(&window_);
        other_ = new QCheckBox(&window_);
        other_->move(0, 40);
        Activate(window_);
        box_->setFocus();
    }

    // Answers the colour chooser: checks its preset, then confirms `chosen` or cancels.
    static Modals::Answer AnswerChooser(QColor preset, std::optional<QColor> chosen)
    {
        // The colours are captured by copy because the answer runs later, after AnswerChooser has
        // returned.
        return [preset, chosen](QWidget* w) {
            auto* chooser = qobject_cast<QColorDialog*>(w);
            ASSERT_NE(chooser, nullptr);
            EXPECT_EQ(chooser->currentColor(), preset);
            if (chosen) {
                chooser->setCurrentColor(*chosen);
                chooser->accept();
            } else {
                chooser->reject();
            }
        };
    }

    QWidget window_;
    TColorBox* box_ = nullptr;
    QCheckBox* other_ = nullptr;
};

TEST_F(ColorBoxTest, HoldsTheTwentyOneEntries)
{
    const std::pair<const char*, TColor> entries[] = {
        {"カスタム...", 0x00000000}, {"黒", 0x00000000},       {"茶色", 0x00000080},
        {"緑", 0x00008000},          {"オリーブ", 0x00008080}, {"紺", 0x00800000},
        {"紫", 0x00800080},          {"青緑", 0x00808000},     {"暗い灰色", 0x00808080},
        {"銀色", 0x00C0C0C0},        {"赤", 0x000000FF},       {"ライム", 0x0000FF00},
        {"黄色", 0x0000FFFF},        {"青", 0x00FF0000},       {"赤紫", 0x00FF00FF},
        {"水色", 0x00FFFF00},        {"白", 0x00FFFFFF},       {"Money Green", 0x00C0DCC0},
        {"空色", 0x00F0CAA6},        {"クリーム", 0x00F0FBFF}, {"明るい灰色", 0x00A4A0A0},
    };
    QWidget parent;
    TColorBox box(&parent);
    EXPECT_FALSE(box.isEditable());
    ASSERT_EQ(box.count(), 21);
    for (int i = 0; i < box.count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(box.itemText(i), QString::fromUtf8(entries[i].first));
        // Entries 0 and 1 both read back 0 here: a new box's custom colour starts as black.
        box.setCurrentIndex(i);
        EXPECT_EQ(box.Selected(), entries[i].second);
        EXPECT_FALSE(box.itemIcon(i).isNull());
        EXPECT_EQ(box.view()->sizeHintForRow(i), 16);
    }
}

TEST_F(ColorBoxTest, AnyColourSelectedIntoItReadsBackUnchanged)
{
    struct Case {
        TColor color;
        int entry;
    };
    // Only a match of the whole value picks a listed entry: 0xFF000000 and 0x01000000 have black's
    // three low bytes yet land on the custom entry 0. Plain 0 picks entry 1, black, although a new
    // box's custom entry holds 0 as well.
    const Case cases[] = {
        {0x00000000, 1},
        {0x000000FF, 10},
        {0x00C0DCC0, 17},
        {0x00A4A0A0, 20},
        {0x00123456, 0},
        {clBtnFaceValue, 0},
        {static_cast<TColor>(0xFF000000), 0},
        {0x1FFFFFFF, 0},
        {-1, 0},
        {0x01000000, 0},
    };
    QWidget parent;
    TColorBox box(&parent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color);
        box.SetSelected(c.color);
        EXPECT_EQ(box.currentIndex(), c.entry);
        EXPECT_EQ(box.Selected(), c.color);
    }
}

TEST_F(ColorBoxTest, EnterOnTheCustomEntryOpensTheChooser)
{
    box_->SetSelected(0x00123456);
    {
        Modals modals;
        modals.Then(AnswerChooser(QColor(0x56, 0x34, 0x12), QColor(0x10, 0x20, 0x30)));
        PressOnFocus(Qt::Key_Return);
        EXPECT_TRUE(modals.WaitAnswered());
    }
    EXPECT_EQ(box_->currentIndex(), 0);
    EXPECT_EQ(box_->Selected(), 0x00302010);
    Activate(window_);
    {
        Modals modals;
        modals.Then(AnswerChooser(QColor(0x10, 0x20, 0x30), std::nullopt));
        PressOnFocus(Qt::Key_Enter);
        EXPECT_TRUE(modals.WaitAnswered());
    }
    EXPECT_EQ(box_->Selected(), 0x00302010);
}

TEST_F(ColorBoxTest, ASystemColourIsPresetAsItShows)
{
    box_->SetSelected(clBtnFaceValue);
    const Rgb shown = ResolveColor(clBtnFaceValue);
    {
        Modals modals;
        modals.Then(AnswerChooser(QColor::fromRgb(shown), std::nullopt));
        PressOnFocus(Qt::Key_Return);
        EXPECT_TRUE(modals.WaitAnswered());
    }
    // Cancelling keeps the system colour value itself, not the resolved RGB that the chooser was
    // preset with.
    EXPECT_EQ(box_->Selected(), clBtnFaceValue);
}

TEST_F(ColorBoxTest, ChoosingTheCustomEntryFromTheOpenListOpensTheChooser)
{
    struct Case {
        QColor preset;
        std::optional<QColor> chosen;
        TColor custom;
    };
    const Case cases[] = {
        {QColor(0, 0, 0), QColor(1, 2, 3), 0x00030201},
        {QColor(1, 2, 3), std::nullopt, 0x00030201},
    };
    // The cases share box_ and depend on their order: the first stores 0x00030201, which the
    // second must find as its preset and keep on cancel.
    for (const Case& c : cases) {
        // Starting on entry 5 makes the click a real move to entry 0, which a cancelled chooser
        // must not undo.
        box_->setCurrentIndex(5);
        box_->showPopup();
        QAbstractItemView* list = box_->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        const QRect entry0 = list->visualRect(list->model()->index(0, 0));
        EXPECT_EQ(entry0.height(), 16);
        {
            Modals modals;
            modals.Then(AnswerChooser(c.preset, c.chosen));
            QTest::mouseMove(list->viewport(), entry0.center());
            ClickAt(list->viewport(), entry0.center());
            EXPECT_TRUE(modals.WaitAnswered());
        }
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(box_->currentIndex(), 0);
        EXPECT_EQ(box_->Selected(), c.custom);
    }
}

TEST_F(ColorBoxTest, SteppingOverTheCustomEntryOpensNothing)
{
    Modals noneExpected;
    // From entry 2, Up goes to 1 and then 0; Down returns to 1 and Home jumps to 0, so the custom
    // entry is reached twice.
    box_->setCurrentIndex(2);
    PressOnFocus(Qt::Key_Up);
    PressOnFocus(Qt::Key_Up);
    EXPECT_EQ(box_->currentIndex(), 0);
    PressOnFocus(Qt::Key_Down);
    PressOnFocus(Qt::Key_Home);
    EXPECT_EQ(box_->currentIndex(), 0);
    other_->setFocus();
    EXPECT_EQ(box_->currentIndex(), 0);
    // Gives a chooser that was merely posted time to open before the list of opened windows is
    // checked.
    QTest::qWait(50);
    EXPECT_EQ(noneExpected.Opened(), std::vector<std::string>());
}

}  // namespace
}  // namespace sorinda
