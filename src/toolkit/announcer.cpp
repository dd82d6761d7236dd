#include "toolkit/announcer.h"

#include <QAccessibleWidget>

#include "toolkit/accessible_factory.h"

namespace sorinda {

namespace {

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (auto* announcer = qobject_cast<TAnnouncer*>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    return nullptr;
}

}  // namespace

TAnnouncer::TAnnouncer(QWidget* parent) : QWidget(parent)
{
    // Gives announcers the notification role.
    InstallAccessibleFactory<Factory>();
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
