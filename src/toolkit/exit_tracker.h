#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace sorinda {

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
