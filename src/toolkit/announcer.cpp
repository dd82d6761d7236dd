#include "toolkit/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace sorinda {

namespace {

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (auto* announcer = qobject_cast<TAnnouncer*>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    return nullptr;
}

// Gives announcers the notification role.
void InstallFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    static_cast<void>(installed);
}

}  // namespace

TAnnouncer::TAnnouncer(QWidget* parent) : QWidget(parent)
{
    InstallFactory();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    hide();
}

void TAnnouncer::Announce(const QString& text)
{
    setAccessibleName(text);
    hide();
    show();
}

}  // namespace sorinda
