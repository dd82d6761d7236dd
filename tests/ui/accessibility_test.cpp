#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>
#include <QToolButton>

#include "main_window_fixture.h"

using namespace sorinda;
using namespace sorinda::test;

namespace {

bool IsControl(QWidget* w)
{
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QScrollBar*>(w) || dynamic_cast<TImage*>(w);
}

// Every control a screen reader can reach names itself in words.
void ExpectNamedControls(QWidget* window)
{
    int controls = 0;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Qt's own parts (the scrollbars of a drop-down list) are named by their owner.
        if (!IsControl(w) || w->objectName().startsWith("qt_") ||
            w->parentWidget()->objectName().startsWith("qt_")) {
            continue;
        }
        // The line edit inside a spin box is named by the spin box itself.
        if (qobject_cast<QAbstractSpinBox*>(w->parentWidget())) continue;
        ++controls;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(iface, nullptr);
        EXPECT_FALSE(iface->text(QAccessible::Name).trimmed().isEmpty())
            << window->objectName().toStdString() << "/" << w->objectName().toStdString();
    }
    EXPECT_GT(controls, 0);
}

}  // namespace

TEST_F(MainWindowTest, EveryControlHasAnAccessibleName)
{
    StartWith("");
    ExpectNamedControls(&W());
    ExpectNamedControls(OptFrm);
    ExpectNamedControls(PasswordDlg);
    ExpectNamedControls(InputAssistDlg);
    EXPECT_EQ(W().A[2]->accessibleName(), "関数 3 の係数 a");
    EXPECT_EQ(W().CheckBox[2]->accessibleName(), "関数 3 を表示");
    EXPECT_EQ(W().SpeedButton[4]->accessibleName(), "関数 3 の次数 1 (y = ax + b)");
}
