#pragma once

#include <QLineEdit>
#include <QMenuBar>
#include <QObject>
#include <QPointer>

class QStyleOptionMenuItem;

namespace sorinda {

// Whether an input method is composing a word in the control that has the keyboard.
//
// Rule: while a word is composed, the keys the method lets through belong to the
// word: no shortcut acts on them (the control takes them, as it takes the keys it
// overrides shortcuts for), and so a lone Alt does not arm the menu bar either.
class CompositionGuard : public QObject {
    Q_OBJECT
public:
    static CompositionGuard& Instance();

    bool Composing() const;
    // Grows at every event of an input method, so that a caller can tell whether the
    // method took a key between two moments.
    unsigned long long MethodEvents() const { return methodEvents_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CompositionGuard(QObject* parent);

    QPointer<QObject> composer_;
    unsigned long long methodEvents_ = 0;
};

// An entry box for a number: the input method stays out of it, so the keys go in
// as typed (1.5 stays 1.5, never "１．５"), whatever state the method is in. Text
// that reaches the box otherwise (pasted, set) is left as it is.
class TNumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumberEdit(QWidget* parent);

    using QLineEdit::inputMethodQuery;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
};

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
