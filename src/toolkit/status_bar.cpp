#include "toolkit/status_bar.h"

#include <QAccessibleWidget>
#include <QFrame>

#include "toolkit/accessible_factory.h"

namespace sorinda {

namespace {

// A screen reader's "read the status bar" looks for this role.
QAccessibleInterface* StatusBarAccessible(const QString& className, QObject* object)
{
    if (className != TStatusBar::staticMetaObject.className() || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StatusBar);
}

}  // namespace

TStatusBar::TStatusBar(QWidget* parent, std::initializer_list<int> panelWidths)
    : QWidget(parent), widths_(panelWidths)
{
    InstallAccessibleFactory<StatusBarAccessible>();
    for (std::size_t i = 0; i < widths_.size(); ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QString("Panel%1").arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setIndent(2);
        panels_.push_back(panel);
    }
}

QString TStatusBar::PanelText(int index) const
{
    return panels_.at(static_cast<std::size_t>(index))->text();
}

void TStatusBar::SetPanelText(int index, const QString& text)
{
    panels_.at(static_cast<std::size_t>(index))->setText(text);
}

void TStatusBar::resizeEvent(QResizeEvent*)
{
    int left = 0;
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        panels_[i]->setGeometry(left, 2, widths_[i] - 2, height() - 2);
        left += widths_[i];
    }
}

}  // namespace sorinda
