#pragma once

// What the dialog and control tests share beyond the window-test support: clicks at a
// point, stepping a colour list, and the checks of a dialog's frame and controls
// against its design.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <string>
#include <vector>

#include "core/base/tcolor.h"
#include "settings/color_box.h"
#include "support/ui/user_input.h"

namespace sorinda::test {

inline constexpr TColor clBtnFaceValue = static_cast<TColor>(0x8000000F);

// Shows a window and gives it the keyboard; the offscreen platform gives no
// window the focus back when a modal one closes.
inline void Activate(QWidget& window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

inline void ClickAt(QWidget* widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}

// Steps the closed list to an entry with the keyboard.
inline void Choose(TColorBox* box, int index)
{
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->currentIndex(), index);
}

struct Control {
    const char* name;
    const char* parent;
    const char* kind;
    QRect bounds;  // an empty size: a label that sizes itself to its text
    const char* caption;
};

inline QString CaptionOf(QWidget* widget)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
    return {};
}

inline void ExpectControls(QWidget& dialog, const std::vector<Control>& table)
{
    for (const Control& c : table) {
        SCOPED_TRACE(c.name);
        auto* widget = dialog.findChild<QWidget*>(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->inherits(c.kind)) << widget->metaObject()->className();
        EXPECT_EQ(widget->parentWidget()->objectName().toStdString(), c.parent);
        if (c.bounds.isEmpty())
            EXPECT_EQ(widget->pos(), c.bounds.topLeft());
        else
            EXPECT_EQ(widget->geometry(), c.bounds);
        EXPECT_EQ(CaptionOf(widget), QString::fromUtf8(c.caption));
    }
}

// The named controls the Tab key visits from `first` in its active window,
// until it comes back.
inline std::vector<std::string> TabCycle(QWidget* first)
{
    first->setFocus();
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i) {
        QWidget* focus = QApplication::focusWidget();
        while (focus && focus->objectName().isEmpty()) focus = focus->parentWidget();
        if (!focus) break;
        if (!names.empty() && focus == first) break;
        names.push_back(focus->objectName().toStdString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return names;
}

inline void ExpectDialogFrame(QDialog& dialog, const char* caption, QSize client)
{
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(caption));
    EXPECT_EQ(dialog.size(), client);
    EXPECT_EQ(dialog.minimumSize(), client);
    EXPECT_EQ(dialog.maximumSize(), client);
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::Dialog));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    for (Qt::WindowType button :
         {Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
          Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
        EXPECT_FALSE(flags.testFlag(button)) << button;
    EXPECT_EQ(dialog.font().family(), "ＭＳ Ｐゴシック");
    EXPECT_EQ(dialog.font().pixelSize(), 12);
}

}  // namespace sorinda::test
