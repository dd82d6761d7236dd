/*
 * Sends synthetic mouse clicks and key events to widgets, and builds the answers tests give to the
 * yes/no question box. An answer is a callable that gets the window later, checks it through
 * AsQuestion and clicks a button only if it is a message box. The two answers differ only in the
 * button's text.
 */
#include "support/ui/user_input.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPoint>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace sorinda::test {

QMessageBox* AsQuestion(QWidget* window)
{
    auto* box = qobject_cast<QMessageBox*>(window);
    EXPECT_NE(box, nullptr) << "not a message box: " << ModalWatchdog::Describe(window);
    // EXPECT_NE does not return, so this condition keeps the checks below off a null box.
    if (box != nullptr) {
        EXPECT_EQ(box->windowTitle(), "確認");
        EXPECT_EQ(box->text(), "あなたは管理者ですか？");
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        EXPECT_EQ(box->defaultButton()->text(), "はい(&Y)");
        EXPECT_EQ(box->escapeButton()->text(), "いいえ(&N)");
    }
    return box;
}

namespace {
Modals::Answer AnswerQuestion(const QString& button)
{
    return [button](QWidget* window) {
        if (QMessageBox* box = AsQuestion(window)) ClickButtonOf(box, button);
    };
}
}  // namespace

void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

void Tick(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
}

void PressOnFocus(Qt::Key key)
{
    QWidget* focus = QApplication::focusWidget();
    // ASSERT_NE leaves only this function; the caller carries on after the failure.
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key);
}

void TypeAsInputMethod(QWidget* widget, const QString& text)
{
    // Going by code points keeps a character outside the BMP, two QChars in UTF-16, in one key
    // press.
    for (char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

Modals::Answer AnswerYes() { return AnswerQuestion("はい(&Y)"); }

Modals::Answer AnswerNo() { return AnswerQuestion("いいえ(&N)"); }

}  // namespace sorinda::test
