#include "output/printing_dialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include "toolkit/error_display.h"
#include "toolkit/fonts.h"
#include "toolkit/window_frame.h"

namespace sorinda {

namespace {

// How often a wait looks whether the spooler's errand is done; the errand's thread
// never calls into the window's thread, so it cannot say so itself.
constexpr std::chrono::milliseconds PollInterval{10};

}  // namespace

TPrintingDlg::TPrintingDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      placement_([](QSize outer) { return CentredIn(ScreenArea(), outer); })
{
    setObjectName("PrintingDlg");
    setWindowTitle("印刷");
    setFont(UiFont());
    setFixedSize(233, 77);
    setWindowModality(Qt::ApplicationModal);

    Label1 = new QLabel("印刷しています…", this);
    Label1->setObjectName("Label1");
    Label1->move(8, 12);
    Label1->adjustSize();

    CancelBtn = new QPushButton("中止", this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setGeometry(79, 43, 75, 25);
    connect(CancelBtn, &QPushButton::clicked, this, &TPrintingDlg::reject);
}

TPrintingDlg::WaitEnd TPrintingDlg::Wait(const std::function<bool()>& finished,
                                         std::chrono::steady_clock::time_point deadline)
{
    ErrorDisplay::Instance().LetGoOfHeldControl();
    const QPointer<QWidget> active = QApplication::activeWindow();
    QEventLoop loop;
    loop_ = &loop;
    end_.reset();
    QTimer poll;
    poll.setInterval(PollInterval);
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (finished())
            end_ = WaitEnd::Finished;
        else if (std::chrono::steady_clock::now() >= deadline)
            end_ = WaitEnd::TimedOut;
        if (end_) loop.quit();
    });
    bool shown = false;
    QTimer showing;
    showing.setSingleShot(true);
    showing.setTimerType(Qt::PreciseTimer);
    connect(&showing, &QTimer::timeout, this, [this, &shown] {
        shown = true;
        show();
        activateWindow();
    });
    qApp->installEventFilter(this);
    poll.start();
    showing.start(ShowAfter);
    if (!finished()) loop.exec();
    qApp->removeEventFilter(this);
    loop_ = nullptr;
    hide();
    // The keyboard goes back to the window that had it, as after any box.
    if (shown && active) active->activateWindow();
    // A program that quits ends every event loop, this one too: nobody waits any more.
    if (!end_ && finished()) end_ = WaitEnd::Finished;
    return end_.value_or(WaitEnd::Cancelled);
}

void TPrintingDlg::reject()
{
    hide();
    if (loop_ == nullptr) return;
    end_ = WaitEnd::Cancelled;
    loop_->quit();
}

bool TPrintingDlg::IsOurs(QObject* object) const
{
    if (object->isWidgetType()) return static_cast<QWidget*>(object)->window() == this;
    return object == windowHandle();
}

bool TPrintingDlg::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The window manager's close box of another window, as under any modal box.
    const bool closeRequest = type == QEvent::Close && qobject_cast<QWindow*>(watched) != nullptr;
    if (!IsUserInput(type) && !closeRequest) return false;
    return !IsOurs(watched);
}

void TPrintingDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    placement_.Shown(*this, *event);
}

}  // namespace sorinda
