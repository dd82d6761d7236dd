#include <QCheckBox>
#include <QMetaEnum>
#include <QToolButton>
#include <algorithm>
#include <set>
#include <vector>

#include "support/ui/main_window_fixture.h"

using namespace sorinda;
using namespace sorinda::test;

namespace {

// The main window with nothing added.
class RowKeysTest : public MainWindowFixture {};

// Every key of Qt's own list whose low 16 bits read as a key that a row's boxes act
// on: a row key ('1', '2', 'H' and its lower case) or Enter, as the core's code
// (carriage return) or as Qt's two (Return, Enter). The row keys are among them.
std::vector<Qt::Key> KeysSharingLowBitsWithRowKeys()
{
    std::set<int> low{Qt::Key_Return & 0xFFFF, Qt::Key_Enter & 0xFFFF};
    for (int code = 0; code <= 0xFFFF; ++code) {
        if (!RowKeyCommandFor(code, true, false) && !KeyDownTarget({1, Box::A}, code, Degree::One))
            continue;
        low.insert(code);
        if (code >= 'A' && code <= 'Z') low.insert(code - 'A' + 'a');
    }
    std::vector<Qt::Key> keys;
    const QMetaEnum all = QMetaEnum::fromType<Qt::Key>();
    for (int i = 0; i < all.keyCount(); ++i)
        if (low.contains(all.value(i) & 0xFFFF)) keys.push_back(static_cast<Qt::Key>(all.value(i)));
    return keys;
}

// A press and release of the key as the keyboard gives it: a printable key carries
// its character, any other key none.
void Click(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QString text = key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde
                             ? QString(QChar(key)).toLower()
                             : QString();
    QTest::sendKeyEvent(QTest::Click, target, key, text, modifiers);
}

}  // namespace

// The core reads Qt's key codes as its own numbers.
TEST_F(RowKeysTest, TheCoresToolkitKeysAreQts)
{
    EXPECT_EQ(ToolkitKey::Return, Qt::Key_Return);
    EXPECT_EQ(ToolkitKey::Enter, Qt::Key_Enter);
    EXPECT_EQ(CoreKey(Qt::Key_Return), Key::Enter);
    EXPECT_EQ(CoreKey(Qt::Key_Enter), Key::Enter);
    for (const DegreeRules& rules : DegreeTable) {
        const int qtKey = QKeySequence(QString(QChar(rules.key)))[0].key();
        EXPECT_EQ(CoreKey(qtKey), rules.key) << rules.formula;
    }
    EXPECT_EQ(CoreKey(Qt::Key_H), 'H');
}

// Alt+F2 switched the row to y = ax + b and emptied it, Alt+F3 emptied it and Alt+F25
// hid its curve: a key works a row only when it is the row key itself, never when
// its low 16 bits read as one.
TEST_F(RowKeysTest, OnlyTheRowKeysThemselvesWorkTheRow)
{
    StartWith("");
    const std::vector<Qt::Key> keys = KeysSharingLowBitsWithRowKeys();
    for (const Qt::Key key :
         {Qt::Key_1, Qt::Key_2, Qt::Key_H, Qt::Key_F2, Qt::Key_F3, Qt::Key_F25, Qt::Key_Call})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << std::hex << key;

    const QMetaEnum names = QMetaEnum::fromType<Qt::Key>();
    QLineEdit* a3 = W().A[2];
    QLineEdit* b3 = W().B[2];
    for (const Qt::Key key : keys) {
        SCOPED_TRACE(names.valueToKey(key));
        const bool degreeKey = key == Qt::Key_1 || key == Qt::Key_2;
        const bool curveKey = key == Qt::Key_H;
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        QWidget* const focusAfter = enter ? static_cast<QWidget*>(b3) : a3;

        // Row 3 as y = 7x + 8, shown, the keyboard in its a box.
        W().SpeedButtonFor(3, Degree::One)->click();
        if (!W().CheckBox[2]->isChecked()) W().CheckBox[2]->click();
        a3->setText("7");
        b3->setText("8");
        a3->setFocus();

        Click(a3, key, Qt::AltModifier);
        if (degreeKey) {
            EXPECT_TRUE(
                W().SpeedButtonFor(3, key == Qt::Key_1 ? Degree::One : Degree::Two)->isChecked());
            EXPECT_EQ(a3->text(), "");
        } else {
            EXPECT_TRUE(W().SpeedButtonFor(3, Degree::One)->isChecked());
            EXPECT_TRUE(b3->isVisible());
            EXPECT_EQ(a3->text(), "7");
            EXPECT_EQ(b3->text(), "8");
        }
        EXPECT_EQ(W().CheckBox[2]->isChecked(), !curveKey);
        // Either Enter key walks the Enter chain, with Alt held or not.
        EXPECT_EQ(QApplication::focusWidget(), focusAfter);

        // Without Alt, only they do anything of the row's.
        W().SpeedButtonFor(3, Degree::One)->click();
        a3->setFocus();
        Click(a3, key);
        EXPECT_EQ(QApplication::focusWidget(), focusAfter);
        EXPECT_TRUE(W().SpeedButtonFor(3, Degree::One)->isChecked());
        EXPECT_TRUE(W().isVisible());
    }
}
