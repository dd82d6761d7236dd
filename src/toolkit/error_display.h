#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <exception>

class QWidget;

namespace sorinda {

// Whether the event is the user's input (mouse, keys, wheel, touch, tablet, an
// input method's text, a shortcut or a context menu).
bool IsUserInput(QEvent::Type type);

// The default exception display, one for the program.
//
// Rule: an error that leaves an event handler is shown in a modal box once the
// event loop is back at its top level, never inside the event delivery that raised
// it (a resize, a paint, a scrollbar's auto-repeat are not safe to re-enter). From
// the error until the box is up, user input is dropped, so nothing the user does
// acts before they have seen the box. One box at a time: an error raised while
// another waits or is shown is not shown again; an error nested in the one shown
// (std::throw_with_nested) gets its own box after it.
//
// Rule: whatever opens a modal window (this box, a dialog, the keypad, a message
// box) first lets go of what the mouse holds (a scrollbar's repeat, a drag, a
// pressed button), since the release would reach the new window instead.
class ErrorDisplay : public QObject {
    Q_OBJECT
public:
    static ErrorDisplay& Instance();

    void Report(std::exception_ptr error);

    // The box itself, at once: for errors raised outside any event delivery.
    static void ShowNow(std::exception_ptr error);

    // Lets go of the control a mouse button holds, as the release outside it would;
    // for a wait that holds the window's input before any window opens.
    void LetGoOfHeldControl();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ErrorDisplay(QObject* parent);
    void ShowPending();

    std::exception_ptr pending_;
    bool showing_ = false;
    QPointer<QWidget> activeWindow_;
    QPointer<QWidget> pressed_;
};

}  // namespace sorinda
