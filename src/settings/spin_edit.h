#pragma once

#include <QSpinBox>

namespace sorinda {

// A whole-number field with up and down buttons, limited to 1..5. Only a sign
// and digits can be typed; a typed value is brought into range when the field
// loses the focus, and a text that is no number reads as 1.
class TCSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    static constexpr int MinValue = 1;
    static constexpr int MaxValue = 5;

    explicit TCSpinEdit(QWidget* parent);

    int Value() const { return value(); }
    // Clamped into range.
    void SetValue(int value) { setValue(value); }

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    int valueFromText(const QString& text) const override;
};

}  // namespace sorinda
