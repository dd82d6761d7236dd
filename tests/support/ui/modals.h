#pragma once

// The one way the window tests answer modal windows.
//
// A `Modals` scope queues an answer for each modal window the test expects, in
// the order they open. Each window is answered once it has opened and become
// the active window. A window its answer leaves open fails the test and is
// closed; an expected window that has not opened by the time the scope ends
// fails the test. `WaitAnswered()` runs the event loop until every queued answer
// has run, so a window that opens one turn of the event loop after the action
// that caused it (a posted error box) is waited for, never assumed.
//
// The scope is a client of the one `ModalWatchdog` the test program's main
// creates: the watchdog sees every modal window that is shown, hands it to the
// innermost live scope, and fails the running test and closes the window when no
// scope expects it or when it is still open after the time limit. So no test can
// hang on a modal window.

#include <QImage>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace sorinda::test {

// What a modal window showed when it came up, recorded before its answer ran.
struct SeenWindow {
    QString caption;  // the window title
    QString name;     // the object name
    QString kind;     // the Qt class, e.g. "QMessageBox"
    // Message boxes only:
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    QStringList buttons;  // in the order the box holds them
    QString defaultButton;
    QString escapeButton;
    // The picture on the clipboard while the window showed.
    QImage clipboard;
};

class Modals;

// One for the whole test program (see main.cpp): watches every modal window.
class ModalWatchdog : public QObject {
    Q_OBJECT
public:
    ModalWatchdog();
    ~ModalWatchdog() override;
    ModalWatchdog(const ModalWatchdog&) = delete;
    ModalWatchdog& operator=(const ModalWatchdog&) = delete;

    // The watchdog of the running program, or null before main created it.
    static ModalWatchdog* Instance();

    // How long any modal window may stay open; returns the previous limit.
    std::chrono::milliseconds SetTimeLimit(std::chrono::milliseconds limit);

    // Closes a window the way a user backs out: a message box with its escape
    // button, else its first button; a dialog with reject(); anything else with close().
    static void Close(QWidget* window);
    // `"title" (object name "name", Class)`, to name a window in a failure.
    static std::string Describe(QWidget* window);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    friend class Modals;
    void Register(Modals* scope);
    void Unregister(Modals* scope);
    void Respond(QWidget* window);
    void CheckTimeLimit();

    struct Open {
        QPointer<QWidget> window;
        std::chrono::steady_clock::time_point shown;
    };

    std::vector<Modals*> scopes_;  // innermost last
    std::vector<Open> open_;
    std::chrono::milliseconds limit_{10000};
    QTimer clock_;
};

// A scope that expects modal windows to open, in order, and answers them.
class Modals {
public:
    // Runs while its window is open and active; must leave it closed.
    using Answer = std::function<void(QWidget*)>;

    Modals();
    ~Modals();
    Modals(const Modals&) = delete;
    Modals& operator=(const Modals&) = delete;

    // Queues the answer for the next modal window to open.
    Modals& Then(Answer answer);

    // Runs the event loop until every queued answer has run, at most `ms`
    // milliseconds; true when they all have. Returns at once when they already have.
    bool WaitAnswered(int ms = 5000);

    // How many answers have run to their end.
    std::size_t Answered() const { return done_; }
    // What each window this scope answered showed, in the order they opened.
    const std::vector<SeenWindow>& Seen() const { return seen_; }
    // Every window that showed while this scope was the innermost, modal or not,
    // expected or not (popups and tool tips too), described as Describe does.
    const std::vector<std::string>& Opened() const { return opened_; }

private:
    friend class ModalWatchdog;
    bool Expects() const { return next_ < answers_.size(); }
    void Run(QWidget* window);

    ModalWatchdog* watchdog_;
    std::vector<Answer> answers_;
    std::size_t next_ = 0;  // answers handed out
    std::size_t done_ = 0;  // answers that returned
    std::vector<SeenWindow> seen_;
    std::vector<std::string> opened_;
};

// ---- Answers for the usual cases.

// Backs out the way ModalWatchdog::Close does.
Modals::Answer CloseBox();
// Presses `key` in the window.
Modals::Answer PressKey(Qt::Key key);
// Clicks the message box's button that reads `text`.
Modals::Answer ClickButton(const QString& text);
// Fails unless the window is a message box, then runs `answer` on it.
Modals::Answer OnBox(std::function<void(QMessageBox*)> answer);

// Clicks the button of `box` that reads `text`; fails, and rejects the box, when
// there is none.
void ClickButtonOf(QMessageBox* box, const QString& text);

// Sets the watchdog's time limit for as long as it lives.
class ScopedTimeLimit {
public:
    explicit ScopedTimeLimit(std::chrono::milliseconds limit);
    ~ScopedTimeLimit();
    ScopedTimeLimit(const ScopedTimeLimit&) = delete;
    ScopedTimeLimit& operator=(const ScopedTimeLimit&) = delete;

private:
    std::chrono::milliseconds previous_;
};

}  // namespace sorinda::test
