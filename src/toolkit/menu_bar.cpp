#include "toolkit/menu_bar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyleOptionMenuItem>
#include <functional>
#include <utility>

#include "toolkit/composition_guard.h"

namespace sorinda {

namespace {

bool IsAltKey(const QEvent& event)
{
    const int key = static_cast<const QKeyEvent&>(event).key();
    return key == Qt::Key_Alt || key == Qt::Key_Meta;
}

// Calls back at every mouse press on a control of the application while it is
// installed.
class PressWatch : public QObject {
public:
    PressWatch(QObject* parent, std::function<void(QWidget*)> pressed)
        : QObject(parent), pressed_(std::move(pressed))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::NonClientAreaMouseButtonPress:
                if (watched->isWidgetType()) pressed_(static_cast<QWidget*>(watched));
                break;
            default:
                break;
        }
        return false;
    }

private:
    std::function<void(QWidget*)> pressed_;
};

}  // namespace

TMenuBar::TMenuBar(QWidget* parent)
    : QMenuBar(parent), clickWatch_(new PressWatch(this, [this](QWidget* pressed) {
          if (pressed != this && !isAncestorOf(pressed)) LeaveKeyboardMode();
      }))
{
    CompositionGuard::Instance();
}

void TMenuBar::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenuBar::initStyleOption(option, action);
    // Styles highlight an item that is selected and pressed; in keyboard mode the
    // item under the keyboard is shown so, as when the mouse holds it down.
    if (KeyboardMode() && option->state.testFlag(QStyle::State_Selected))
        option->state |= QStyle::State_Sunken;
}

bool TMenuBar::eventFilter(QObject* watched, QEvent* event)
{
    // The menu bar arms at Alt's shortcut override and enters keyboard mode at its
    // release, unless something else came in between.
    if (event->type() == QEvent::ShortcutOverride && IsAltKey(*event)) {
        methodEventsAtAlt_ = CompositionGuard::Instance().MethodEvents();
    } else if (event->type() == QEvent::KeyRelease && IsAltKey(*event) &&
               CompositionGuard::Instance().MethodEvents() != methodEventsAtAlt_) {
        // The method took a key while Alt was down: the release of an Alt that was
        // not alone.
        QKeyEvent notAlone(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier);
        return QMenuBar::eventFilter(watched, &notAlone);
    }
    return QMenuBar::eventFilter(watched, event);
}

void TMenuBar::focusInEvent(QFocusEvent* event)
{
    QMenuBar::focusInEvent(event);
    QCoreApplication::instance()->installEventFilter(clickWatch_);
}

void TMenuBar::focusOutEvent(QFocusEvent* event)
{
    QCoreApplication::instance()->removeEventFilter(clickWatch_);
    QMenuBar::focusOutEvent(event);
}

void TMenuBar::LeaveKeyboardMode()
{
    if (!KeyboardMode()) return;
    // As Escape does: the keyboard goes back to the control that had it.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    keyPressEvent(&escape);
}

}  // namespace sorinda
