#include "toolkit/number_edit.h"

namespace sorinda {

TNumberEdit::TNumberEdit(QWidget* parent) : QLineEdit(parent)
{
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

QVariant TNumberEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The method asks this before it takes a control's keys; a line edit says yes.
    if (query == Qt::ImEnabled) return false;
    return QLineEdit::inputMethodQuery(query);
}

}  // namespace sorinda
