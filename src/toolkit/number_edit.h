#pragma once

#include <QLineEdit>

namespace sorinda {

// An entry box for a number: the input method stays out of it, so the keys go in
// as typed (1.5 stays 1.5, never "１．５"), whatever state the method is in. Text
// that reaches the box otherwise (pasted, set) is left as it is.
class TNumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumberEdit(QWidget* parent);

    using QLineEdit::inputMethodQuery;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
};

}  // namespace sorinda
