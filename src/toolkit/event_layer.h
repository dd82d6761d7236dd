#pragma once

#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>
#include <vector>

class QWidget;

namespace sorinda {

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ErrorDisplay(QObject* parent);
    void ShowPending();
    void LetGoOfHeldControl();

    std::exception_ptr pending_;
    bool showing_ = false;
    QPointer<QWidget> activeWindow_;
    QPointer<QWidget> pressed_;
};

// Runs a window's event handlers.
//
// Rule: an exception ends the handler that raised it and goes to the error display;
// the program goes on. A handler that another handler set off synchronously (a
// scrollbar moved by a drag, a box left by the Enter chain) is nested: its error is
// relayed to the outer handler, which ends at its next RethrowRelayed(). A handler
// run by the event loop of a modal window that a handler opened is not nested.
class HandlerGuard {
public:
    HandlerGuard();

    template <class Handler>
    void Run(Handler&& handler)
    {
        const int level = LoopLevel();
        if (!frames_.empty() && frames_.back().loopLevel == level) {
            try {
                handler();
            } catch (...) {
                if (!frames_.back().relayed) frames_.back().relayed = std::current_exception();
            }
            return;
        }
        if (std::exception_ptr error = RunFrame(level, handler))
            ErrorDisplay::Instance().Report(error);
    }

    // For code that runs outside any event delivery (start-up): the box opens at once.
    template <class Handler>
    void RunOutsideEvents(Handler&& handler)
    {
        if (std::exception_ptr error = RunFrame(LoopLevel(), handler)) ErrorDisplay::ShowNow(error);
    }

    // Ends the running handler with the error that a nested one relayed, if any.
    void RethrowRelayed();

private:
    struct Frame {
        int loopLevel;
        std::exception_ptr relayed;
    };

    static int LoopLevel();

    template <class Handler>
    std::exception_ptr RunFrame(int level, Handler& handler)
    {
        frames_.push_back({level, nullptr});
        std::exception_ptr error;
        try {
            handler();
            RethrowRelayed();
        } catch (...) {
            error = std::current_exception();
        }
        frames_.pop_back();
        return error;
    }

    std::vector<Frame> frames_;
};

// Tells when an entry box of a window is left.
//
// Rule: a box is left when the window's focused control moves from it to another
// control of the same window. Focus that goes to another window (a dialog, a
// message box, another program) or to the menu bar and comes back leaves the
// window's focused control as it was: no exit.
class ExitTracker : public QObject {
    Q_OBJECT
public:
    // `leaves` tells whether a move of the focused control from one control to another
    // leaves a box.
    ExitTracker(QWidget& window, std::function<bool(const QWidget*, const QWidget*)> leaves,
                std::function<void()> onExit);

    // A focus move made while one of these lives is no exit.
    class Quiet {
    public:
        explicit Quiet(ExitTracker& tracker) : tracker_(tracker) { ++tracker_.quiet_; }
        ~Quiet() { --tracker_.quiet_; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        ExitTracker& tracker_;
    };

private:
    void FocusChanged(QWidget* now);

    QWidget& window_;
    std::function<bool(const QWidget*, const QWidget*)> leaves_;
    std::function<void()> onExit_;
    QPointer<QWidget> focused_;
    int quiet_ = 0;
};

}  // namespace sorinda
