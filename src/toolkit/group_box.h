#pragma once

#include <QGroupBox>
#include <QString>

namespace sorinda {

// A group box whose caption stands on the frame's top line, so that the frame
// encloses the controls placed below the caption.
class TGroupBox : public QGroupBox {
    Q_OBJECT
public:
    TGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace sorinda
