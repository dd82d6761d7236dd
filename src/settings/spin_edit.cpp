#include "settings/spin_edit.h"

#include <QRegularExpression>

namespace sorinda {

TCSpinEdit::TCSpinEdit(QWidget* parent) : QSpinBox(parent) { setRange(MinValue, MaxValue); }

QValidator::State TCSpinEdit::validate(QString& text, int&) const
{
    static const QRegularExpression signAndDigits("^[+-]?[0-9]*$");
    return signAndDigits.match(text).hasMatch() ? QValidator::Acceptable : QValidator::Invalid;
}

int TCSpinEdit::valueFromText(const QString& text) const
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : MinValue;
}

}  // namespace sorinda
