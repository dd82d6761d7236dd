#pragma once

#include <QStyle>
#include <QWidget>
#include <initializer_list>
#include <utility>

namespace sorinda {

// Gives the widget the application's style with these hints replaced, whatever
// the desktop's style would say.
void UseStyleHints(QWidget& widget, std::initializer_list<std::pair<QStyle::StyleHint, int>> hints);

}  // namespace sorinda
