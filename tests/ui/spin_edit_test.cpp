/*
 * Checks that TCSpinEdit holds its value within 1 to 5 whichever way it changes: set by code,
 * typed, or stepped with keys and buttons. A value set by code is clamped at once, while typed
 * text stays as it is until the focus leaves the field.
 */
#include "settings/spin_edit.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <climits>
#include <utility>

#include "dialog_testing.h"

namespace sorinda {
namespace {

using namespace test;

TEST(SpinEditTest, ValuesSetFromOutsideAreClamped)
{
    const std::pair<int, int> cases[] = {{INT_MIN, 1}, {-3, 1}, {0, 1}, {1, 1},
                                         {3, 3},       {5, 5},  {9, 5}, {INT_MAX, 5}};
    QWidget parent;
    TCSpinEdit field(&parent);
    for (const auto& [set, shown] : cases) {
        SCOPED_TRACE(set);
        field.SetValue(set);
        EXPECT_EQ(field.Value(), shown);
        EXPECT_EQ(field.text(), QString::number(shown));
    }
}

TEST(SpinEditTest, TypedValuesAreClampedWhenTheFieldIsLeft)
{
    struct Case {
        QString typed;
        QString whileTyping;
        int value;
    };
    // A number outside the range goes to the nearer end, so 9 becomes 5, but text that is no int
    // gives 1: empty, a lone sign, and 99999999999, which overflows. Letters are refused as they
    // are typed, so x leaves the field empty and 2a leaves 2.
    const Case cases[] = {
        {"4", "4", 4},   {"9", "9", 5},
        {"0", "0", 1},   {"-7", "-7", 1},
        {"+2", "+2", 2}, {"", "", 1},
        {"-", "-", 1},   {"x", "", 1},
        {"2a", "2", 2},  {"99999999999", "99999999999", 1},
    };
    QWidget window;
    auto* field = new TCSpinEdit(&window);
    auto* other = new QCheckBox(&window);
    other->move(0, 40);
    Activate(window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // No case expects 3, so a value left over from here cannot pass.
        field->SetValue(3);
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, c.typed);
        EXPECT_EQ(field->text(), c.whileTyping);
        other->setFocus();
        EXPECT_EQ(field->Value(), c.value);
        EXPECT_EQ(field->text(), QString::number(c.value));
    }
}

TEST(SpinEditTest, ArrowKeysAndButtonsStepWithinTheRange)
{
    QWidget window;
    auto* field = new TCSpinEdit(&window);
    field->setGeometry(0, 0, 33, 21);
    Activate(window);
    field->setFocus();
    field->SetValue(4);
    PressOnFocus(Qt::Key_Up);
    EXPECT_EQ(field->Value(), 5);
    PressOnFocus(Qt::Key_Up);
    EXPECT_EQ(field->Value(), 5);
    field->SetValue(2);
    PressOnFocus(Qt::Key_Down);
    EXPECT_EQ(field->Value(), 1);
    PressOnFocus(Qt::Key_Down);
    EXPECT_EQ(field->Value(), 1);

    // The field's drawing options are rebuilt here so that the style returns the rectangles its
    // buttons occupy; initFrom takes the size set above.
    QStyleOptionSpinBox option;
    option.initFrom(field);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.buttonSymbols = field->buttonSymbols();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    option.frame = field->hasFrame();
    const QRect up =
        field->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, field);
    const QRect down =
        field->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, field);
    ClickAt(field, up.center());
    EXPECT_EQ(field->Value(), 2);
    // The first click goes from 2 to 1, the second stays at the lower end.
    ClickAt(field, down.center());
    ClickAt(field, down.center());
    EXPECT_EQ(field->Value(), 1);
}

}  // namespace
}  // namespace sorinda
