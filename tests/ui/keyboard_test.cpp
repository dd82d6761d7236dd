#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QMenuBar>
#include <QScrollBar>
#include <QToolButton>

#include "support/ui/main_window_fixture.h"

using namespace sorinda;
using namespace sorinda::test;

namespace {

void LoneAlt(QWidget* target) { QTest::keyClick(target, Qt::Key_Alt, Qt::AltModifier); }

// An input method's event, as one sends it while a word is composed (a preedit)
// or when it is confirmed (a commit and no preedit).
void SendPreedit(QWidget* target, const QString& preedit)
{
    QInputMethodEvent event(preedit, {});
    QApplication::sendEvent(target, &event);
}

void SendCommit(QWidget* target, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(target, &event);
}

bool TakesInputMethod(QWidget* widget)
{
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(widget, &query);
    return query.value(Qt::ImEnabled).toBool();
}

}  // namespace

class KeyboardTest : public MainWindowFixture {
protected:
    void StartTyping()
    {
        StartWith("");
        W().A[0]->setFocus();
        QTest::keyClicks(W().A[0], "1.5");
    }

    QMenuBar* Bar() { return W().menuBar(); }
    QImage FileItem() { return Bar()->grab(Bar()->actionGeometry(W().File1)).toImage(); }
};

TEST_F(KeyboardTest, ALoneAltShowsTheMenuBarsKeyboardModeAndEscapeLeavesIt)
{
    StartTyping();
    const QImage unarmed = FileItem();
    LoneAlt(W().A[0]);
    ASSERT_TRUE(Bar()->hasFocus());
    EXPECT_EQ(Bar()->activeAction(), W().File1);
    EXPECT_NE(FileItem(), unarmed) << "the item under the keyboard looks as it did";

    QTest::keyClick(Bar(), Qt::Key_Escape);
    EXPECT_FALSE(Bar()->hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), W().A[0]);
    EXPECT_EQ(W().A[0]->text(), "1.5");
    EXPECT_EQ(FileItem(), unarmed);
    EXPECT_TRUE(W().isVisible());
}

TEST_F(KeyboardTest, AClickAnywhereLeavesTheKeyboardMode)
{
    StartTyping();
    // Controls that never take the keyboard, so the click alone must end the mode.
    QWidget* const targets[] = {W().Image1, W().StatusBar1, W().SpeedButtonFor(1, Degree::Two)};
    for (QWidget* target : targets) {
        SCOPED_TRACE(target->objectName().toStdString());
        W().A[0]->setFocus();
        LoneAlt(W().A[0]);
        ASSERT_TRUE(Bar()->hasFocus());
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_FALSE(Bar()->hasFocus());
        QWidget* focused = QApplication::focusWidget();
        ASSERT_EQ(focused, W().A[0]);
        QTest::keyClick(focused, Qt::Key_Return);
        ASSERT_TRUE(W().isVisible());
    }
}

TEST_F(KeyboardTest, ExitChosenFromTheKeyboardStillEndsTheProgram)
{
    StartTyping();
    LoneAlt(W().A[0]);
    QTest::keyClick(Bar(), Qt::Key_Return);
    EXPECT_FALSE(W().isVisible());
}

TEST_F(KeyboardTest, NoShortcutActsWhileAWordIsComposed)
{
    StartTyping();
    QLineEdit* a1 = W().A[0];
    SendPreedit(a1, "あ");
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_1, Qt::AltModifier},     {Qt::Key_H, Qt::AltModifier},
                {Qt::Key_Right, Qt::AltModifier}, {Qt::Key_Down, Qt::AltModifier},
                {Qt::Key_B, Qt::AltModifier},     {Qt::Key_Alt, Qt::AltModifier},
                {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_X, Qt::AltModifier}};
    for (const auto& k : keys) {
        SCOPED_TRACE(QKeySequence(k.key | k.modifiers).toString().toStdString());
        QTest::keyClick(a1, k.key, k.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), a1);
        EXPECT_TRUE(W().isVisible());
    }
    // The keys went to the box; no degree switch emptied it.
    EXPECT_TRUE(a1->text().startsWith("1.5"));
    EXPECT_TRUE(W().SpeedButtonFor(1, Degree::Two)->isChecked());
    EXPECT_TRUE(W().CheckBox[0]->isChecked());
    EXPECT_EQ(W().ScrollBar1->value(), 50);
    EXPECT_EQ(W().ScrollBar2->value(), 50);
    EXPECT_EQ(ZoomIndex, 2);

    // Once the word is confirmed, the keys are ours again.
    SendCommit(a1, "");
    QTest::keyClick(a1, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(W().ScrollBar1->value(), 51);
    QTest::keyClick(a1, Qt::Key_H, Qt::AltModifier);
    EXPECT_FALSE(W().CheckBox[0]->isChecked());
}

TEST_F(KeyboardTest, AnAltDuringWhichTheInputMethodTookAKeyIsNoLoneAlt)
{
    StartTyping();
    QLineEdit* a1 = W().A[0];
    QTest::keyPress(a1, Qt::Key_Alt, Qt::AltModifier);
    SendCommit(a1, "");
    QTest::keyRelease(a1, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_FALSE(Bar()->hasFocus());
    QTest::keyClick(a1, Qt::Key_Return);
    EXPECT_TRUE(W().isVisible());
    EXPECT_EQ(QApplication::focusWidget(), W().A[1]);

    // A lone Alt after it still works.
    LoneAlt(W().A[1]);
    EXPECT_TRUE(Bar()->hasFocus());
}

TEST_F(KeyboardTest, TheCoefficientBoxesKeepTheInputMethodOut)
{
    StartWith("");
    for (std::size_t i = 0; i < RowCount; ++i) {
        EXPECT_FALSE(TakesInputMethod(W().A[i])) << "A" << i + 1;
        EXPECT_FALSE(TakesInputMethod(W().B[i])) << "B" << i + 1;
    }
    // The keypad's own box too: its text goes into them as it is.
    EXPECT_FALSE(TakesInputMethod(InputAssistDlg->Edit1));

    // Pasted text goes in as it is, for the conversions to read.
    QApplication::clipboard()->setText("１．５");
    W().A[0]->setFocus();
    W().A[0]->paste();
    EXPECT_EQ(W().A[0]->text(), "１．５");
}
