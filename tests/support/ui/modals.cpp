/*
 * Answers or closes modal windows while a test runs. An application-wide event filter notices each
 * one being shown, and on a later turn of the event loop Respond lets the innermost scope run its
 * next queued answer, or fails the test and closes the window. A timer does the same to windows
 * open past the limit. Scopes find the watchdog through the shared `instance` pointer, so it has
 * to exist before a scope or a time limit is created. Answers can nest, when one of them opens
 * another modal window.
 */
#include "support/ui/modals.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace sorinda::test {

namespace {
ModalWatchdog* instance = nullptr;

// The Qt class a window is made of ("QMessageBox" for every message box of ours).
const char* QtClassOf(const QWidget* window)
{
    const QMetaObject* meta = window->metaObject();
    // className() carries the namespace, so the walk climbs past our own subclasses to the first
    // class outside it.
    while (meta->superClass() && QByteArrayView(meta->className()).startsWith("sorinda::"))
        meta = meta->superClass();
    return meta->className();
}

SeenWindow Record(QWidget* window)
{
    SeenWindow seen;
    seen.caption = window->windowTitle();
    seen.name = window->objectName();
    seen.kind = QString::fromLatin1(QtClassOf(window));
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        seen.text = box->text();
        seen.icon = box->icon();
        seen.format = box->textFormat();
        for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
        if (box->defaultButton() != nullptr) seen.defaultButton = box->defaultButton()->text();
        if (box->escapeButton() != nullptr) seen.escapeButton = box->escapeButton()->text();
    }
    seen.clipboard = QGuiApplication::clipboard()->image();
    return seen;
}
}  // namespace

// ---- The watchdog.

ModalWatchdog::ModalWatchdog()
{
    instance = this;
    // A filter on the application object sees the events of every widget, so the QApplication must
    // exist by now.
    qApp->installEventFilter(this);
    clock_.setInterval(100);
    QObject::connect(&clock_, &QTimer::timeout, this, [this] { CheckTimeLimit(); });
}

ModalWatchdog::~ModalWatchdog()
{
    qApp->removeEventFilter(this);
    if (instance == this) instance = nullptr;
}

ModalWatchdog* ModalWatchdog::Instance() { return instance; }

// CheckTimeLimit reads the limit on each tick, so a new one also applies to windows already open.
std::chrono::milliseconds ModalWatchdog::SetTimeLimit(std::chrono::milliseconds limit)
{
    return std::exchange(limit_, limit);
}

std::string ModalWatchdog::Describe(QWidget* window)
{
    std::string description = "\"" + window->windowTitle().toStdString() + "\" (object name \"" +
                              window->objectName().toStdString() + "\", " + QtClassOf(window) + ")";
    if (auto* box = qobject_cast<QMessageBox*>(window))
        description += " saying \"" + box->text().toStdString() + "\"";
    return description;
}

void ModalWatchdog::Close(QWidget* window)
{
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        // value(0) yields null for a box with no buttons, which is then left to reject() below.
        QAbstractButton* button =
            box->escapeButton() != nullptr ? box->escapeButton() : box->buttons().value(0);
        if (button != nullptr) button->click();
    }
    if (!window->isVisible()) return;
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
}

// Returns false on every path, so the window still gets its show event. Spontaneous shows come
// from the window system, such as a restore after minimizing, and are not new windows.
bool ModalWatchdog::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() != QEvent::Show || event->spontaneous() || !object->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(object);
    if (!window->isWindow()) return false;
    if (!scopes_.empty()) scopes_.back()->opened_.push_back(Describe(window));
    if (!window->isModal()) return false;
    // A window shown again starts its time afresh, and entries of destroyed windows are dropped.
    std::erase_if(open_, [window](const Open& o) { return o.window == window || !o.window; });
    open_.push_back({window, std::chrono::steady_clock::now()});
    if (!clock_.isActive()) clock_.start();
    // Answered on the next turn of the event loop: inside the window's own loop
    // when it was opened with exec().
    QTimer::singleShot(0, window, [this, window] { Respond(window); });
    return false;
}

void ModalWatchdog::Register(Modals* scope) { scopes_.push_back(scope); }

void ModalWatchdog::Unregister(Modals* scope) { std::erase(scopes_, scope); }

void ModalWatchdog::Respond(QWidget* window)
{
    // Closed before it could be answered: nothing is waiting on it.
    if (!window->isVisible() || !window->isModal()) return;
    // Only the innermost scope is asked: once its answers are used up, a window fails the test
    // even if an outer scope has some left.
    Modals* scope = scopes_.empty() ? nullptr : scopes_.back();
    if (scope == nullptr || !scope->Expects()) {
        ADD_FAILURE() << "unexpected modal window " << Describe(window)
                      << (scope == nullptr ? ": no Modals scope is waiting for one"
                                           : ": every answer queued was used");
        Close(window);
        return;
    }
    // Taken now because the answer may destroy the window.
    const std::string name = Describe(window);
    const QPointer<QWidget> guard(window);
    scope->Run(window);
    if (guard && guard->isVisible()) {
        ADD_FAILURE() << "the answer left " << name << " open";
        Close(guard);
    }
}

void ModalWatchdog::CheckTimeLimit()
{
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(open_, [](const Open& o) { return !o.window || !o.window->isVisible(); });
    std::vector<QPointer<QWidget>> expired;
    // Expired windows leave open_ before any is closed, because closing can run handlers that show
    // another modal window and so change open_. It also keeps a window from being reported again
    // on the next tick.
    std::erase_if(open_, [&](const Open& o) {
        if (now - o.shown < limit_) return false;
        expired.push_back(o.window);
        return true;
    });
    if (open_.empty()) clock_.stop();
    for (const QPointer<QWidget>& window : expired) {
        if (!window || !window->isVisible()) continue;
        ADD_FAILURE() << "modal window " << Describe(window) << " still open after "
                      << limit_.count() << " ms";
        Close(window);
    }
}

// ---- The scope.

Modals::Modals() : watchdog_(ModalWatchdog::Instance())
{
    if (watchdog_ == nullptr)
        ADD_FAILURE() << "no ModalWatchdog: the window tests' main creates the one it needs";
    else
        watchdog_->Register(this);
}

// Unregistering first leaves later windows to the next outer scope. With three answers queued and
// one handed out, the failure reads "2 of 3".
Modals::~Modals()
{
    if (watchdog_ != nullptr) watchdog_->Unregister(this);
    if (next_ < answers_.size())
        ADD_FAILURE() << answers_.size() - next_ << " of " << answers_.size()
                      << " expected modal windows never opened";
}

Modals& Modals::Then(Answer answer)
{
    answers_.push_back(std::move(answer));
    return *this;
}

bool Modals::WaitAnswered(int ms)
{
    // Compares finished answers, not those handed out, so an answer still running keeps the wait
    // going.
    return QTest::qWaitFor([this] { return done_ == answers_.size(); }, ms);
}

void Modals::Run(QWidget* window)
{
    // Claimed before waiting: a window that opens during the wait takes the next answer.
    const std::size_t index = next_++;
    const std::string name = ModalWatchdog::Describe(window);
    const QPointer<QWidget> guard(window);
    EXPECT_EQ(QApplication::activeModalWidget(), window) << name;
    EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << name << " did not become active";
    if (!guard) {
        ADD_FAILURE() << name << " was destroyed before its answer ran";
        // Counted as done although no answer ran, or WaitAnswered would wait out its full time.
        ++done_;
        return;
    }
    seen_.push_back(Record(window));
    answers_[index](window);
    ++done_;
}

// ---- Answers.

Modals::Answer CloseBox()
{
    return [](QWidget* window) { ModalWatchdog::Close(window); };
}

Modals::Answer PressKey(Qt::Key key)
{
    return [key](QWidget* window) { QTest::keyClick(window, key); };
}

Modals::Answer ClickButton(const QString& text)
{
    return OnBox([text](QMessageBox* box) { ClickButtonOf(box, text); });
}

Modals::Answer OnBox(std::function<void(QMessageBox*)> answer)
{
    return [answer = std::move(answer)](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box == nullptr) {
            // The window stays open here; Respond then reports that as well and closes it.
            ADD_FAILURE() << "not a message box: " << ModalWatchdog::Describe(window);
            return;
        }
        answer(box);
    };
}

void ClickButtonOf(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* button : box->buttons()) {
        // The match is exact, so a mnemonic's ampersand counts: "&Yes" is not "Yes".
        if (button->text() == text) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    box->reject();
}

// Needs a live watchdog. Nested limits unwind in reverse: after 10000, 200 and 50 ms the limit
// goes back to 200, then 10000.
ScopedTimeLimit::ScopedTimeLimit(std::chrono::milliseconds limit)
    : previous_(ModalWatchdog::Instance()->SetTimeLimit(limit))
{
}

ScopedTimeLimit::~ScopedTimeLimit() { ModalWatchdog::Instance()->SetTimeLimit(previous_); }

}  // namespace sorinda::test
