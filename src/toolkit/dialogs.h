#pragma once

#include <exception>
#include <string>

class QWidget;

namespace sorinda {

// Modal results of the program's dialogs.
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

// The application title, caption of the exception display.
inline constexpr const char* ApplicationTitle = "Sorinda";

// Message boxes stand centred on the screen.

// Information box with a single "OK".
void ShowInformation(const std::string& caption, const std::string& text);

enum class QuestionIcon { Question, Warning };
// "はい(&Y)" (default) and "いいえ(&N)" (also Esc).
enum class Answer { Yes, No, Closed };
Answer AskYesNo(const std::string& caption, const std::string& text, QuestionIcon icon);

// The default exception display: caption "Sorinda", error icon, "OK".
void ShowException(const std::exception& error);

}  // namespace sorinda
