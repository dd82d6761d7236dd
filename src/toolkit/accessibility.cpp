#include "toolkit/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace sorinda {

namespace {

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (auto* announcer = qobject_cast<TAnnouncer*>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    if (auto* described = qobject_cast<TDescribedWidget*>(object))
        return new QAccessibleWidget(described, QAccessible::Canvas);
    return nullptr;
}

// Gives announcers the notification role and described widgets that of a drawing.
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

TDescribedWidget::TDescribedWidget(QWidget* parent)
    : QWidget(parent), announcer_(new TAnnouncer(this))
{
    InstallFactory();
}

void TDescribedWidget::SetDescription(const QString& description)
{
    if (description == accessibleDescription()) return;
    setAccessibleDescription(description);
    // Screen readers read a description when the focus arrives, not when it changes.
    if (hasFocus()) announcer_->Announce(description);
}

}  // namespace sorinda
