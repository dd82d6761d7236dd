#include "toolkit/composition_guard.h"

#include <QGuiApplication>
#include <QInputMethodEvent>

namespace sorinda {

CompositionGuard& CompositionGuard::Instance()
{
    // Owned by the application, so it goes when the application goes.
    static QPointer<CompositionGuard> instance;
    if (!instance) instance = new CompositionGuard(QCoreApplication::instance());
    return *instance;
}

CompositionGuard::CompositionGuard(QObject* parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool CompositionGuard::Composing() const
{
    return composer_ && composer_ == QGuiApplication::focusObject();
}

bool CompositionGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
        case QEvent::InputMethod:
            ++methodEvents_;
            composer_ = static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty() ? nullptr
                                                                                          : watched;
            break;
        case QEvent::ShortcutOverride:
            if (Composing()) {
                event->accept();
                return true;
            }
            break;
        default:
            break;
    }
    return false;
}

}  // namespace sorinda
