#include "toolkit/described_widget.h"

#include <QAccessibleWidget>
#include <utility>

#include "toolkit/accessible_factory.h"
#include "toolkit/announcer.h"

namespace sorinda {

namespace {

// A drawing, described on demand.
class DescribedAccessible : public QAccessibleWidget {
public:
    explicit DescribedAccessible(TDescribedWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Canvas)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            return static_cast<TDescribedWidget*>(widget())->Description();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (auto* described = qobject_cast<TDescribedWidget*>(object))
        return new DescribedAccessible(described);
    return nullptr;
}

}  // namespace

TDescribedWidget::TDescribedWidget(QWidget* parent)
    : QWidget(parent), announcer_(new TAnnouncer(this))
{
    // Gives described widgets the role of a drawing.
    InstallAccessibleFactory<Factory>();
}

void TDescribedWidget::SetDescriber(Describer describer, Telling telling)
{
    const bool focused = telling == Telling::NewDescription && hasFocus();
    const QString old = focused ? Description() : QString();
    describer_ = std::move(describer);
    description_.reset();
    // Screen readers read a description when the focus arrives, not when it changes.
    if (focused && Description() != old) announcer_->Announce(Description());
}

QString TDescribedWidget::Description()
{
    if (!description_) description_ = describer_ ? describer_() : QString();
    return *description_;
}

}  // namespace sorinda
