#include "settings/dialog_form.h"

#include <QShowEvent>
#include <utility>

#include "toolkit/dialogs.h"
#include "toolkit/fonts.h"

namespace sorinda {

TDialogForm::TDialogForm(QWidget* parent, const QString& caption, QSize clientSize,
                         FirstShowPlacement::Placement place)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      placement_(std::move(place))
{
    setWindowTitle(caption);
    setFixedSize(clientSize);
    setFont(UiFont());
}

void TDialogForm::reject() { done(mrCancel); }

void TDialogForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    placement_.Shown(*this, *event);
}

}  // namespace sorinda
