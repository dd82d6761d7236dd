#pragma once

// What a user does with the mouse and keyboard in the window tests, and the answers
// to the administrator's question.

#include <QString>
#include <Qt>

#include "support/ui/modals.h"

class QCheckBox;
class QMessageBox;
class QWidget;

namespace sorinda::test {

// A left click in the middle of the widget.
void Click(QWidget* widget);
// A click on a check box's box, which is inside it whatever its text.
void Tick(QCheckBox* box);
// Presses `key` in the widget that has the focus; fails when none has.
void PressOnFocus(Qt::Key key);
// Types each character as one key press without a key code, as an input method
// delivers text that has no key of its own.
void TypeAsInputMethod(QWidget* widget, const QString& text);

// The window as the box "あなたは管理者ですか？", after checking its caption, text,
// icon and its default and escape buttons; null, and a failure, when it is not one.
QMessageBox* AsQuestion(QWidget* window);
// Answers "あなたは管理者ですか？" with "はい(&Y)" or "いいえ(&N)", after checking the
// box's caption, text, icon and its default and escape buttons.
Modals::Answer AnswerYes();
Modals::Answer AnswerNo();

}  // namespace sorinda::test
