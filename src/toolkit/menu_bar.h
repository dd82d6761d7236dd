#pragma once

#include <QMenuBar>

class QStyleOptionMenuItem;

namespace sorinda {

// A menu bar whose keyboard mode shows, as a desktop menu bar's does.
//
// Rule: a lone Alt gives the menu bar the keyboard and highlights the item under
// it; Escape, a click anywhere or another lone Alt gives the keyboard back. An Alt
// during which the input method took a key is no lone Alt.
class TMenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit TMenuBar(QWidget* parent);

    // Whether the keyboard chooses the items (arrows, Enter, access keys).
    bool KeyboardMode() const { return hasFocus(); }

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void LeaveKeyboardMode();

    QObject* clickWatch_;
    unsigned long long methodEventsAtAlt_ = 0;
};

}  // namespace sorinda
