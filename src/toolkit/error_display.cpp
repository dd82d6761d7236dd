#include "toolkit/error_display.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <utility>

#include "toolkit/dialogs.h"

namespace sorinda {

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::NonClientAreaMouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
    }
}

ErrorDisplay& ErrorDisplay::Instance()
{
    // Owned by the application, so it goes when the application goes.
    static QPointer<ErrorDisplay> instance;
    if (!instance) instance = new ErrorDisplay(QCoreApplication::instance());
    return *instance;
}

ErrorDisplay::ErrorDisplay(QObject* parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

void ErrorDisplay::Report(std::exception_ptr error)
{
    if (pending_ || showing_) return;
    pending_ = error;
    activeWindow_ = QApplication::activeWindow();
    QMetaObject::invokeMethod(this, &ErrorDisplay::ShowPending, Qt::QueuedConnection);
}

void ErrorDisplay::ShowNow(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        ShowException(e);
        if (const auto* inner = dynamic_cast<const std::nested_exception*>(&e);
            inner && inner->nested_ptr())
            ShowNow(inner->nested_ptr());
    }
}

bool ErrorDisplay::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (pending_ && IsUserInput(type)) return true;
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (type) {
        // The second press of a double click comes as a double-click event alone.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            pressed_ = widget;
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) pressed_ = nullptr;
            break;
        case QEvent::Show:
            // The release would go to the new window, or nowhere.
            if (widget->isWindow() && widget->isModal()) LetGoOfHeldControl();
            break;
        default:
            break;
    }
    return false;
}

void ErrorDisplay::ShowPending()
{
    const std::exception_ptr error = std::exchange(pending_, nullptr);
    if (!error) return;
    showing_ = true;
    ShowNow(error);
    showing_ = false;
    // The keyboard goes back to the window that had it, and there to its focused control.
    if (activeWindow_) activeWindow_->activateWindow();
}

void ErrorDisplay::LetGoOfHeldControl()
{
    QWidget* held = std::exchange(pressed_, nullptr);
    if (!held) return;
    // Released outside the control, so a button lets go without clicking.
    const QPointF outside(-1, -1);
    QMouseEvent release(QEvent::MouseButtonRelease, outside, held->mapToGlobal(outside),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(held, &release);
}

}  // namespace sorinda
