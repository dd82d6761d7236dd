#pragma once

#include <QObject>
#include <QPointer>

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

}  // namespace sorinda
