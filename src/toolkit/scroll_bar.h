#pragma once

#include <QRect>
#include <QScrollBar>

namespace sorinda {

// A scrollbar on which every mouse button acts as the left one does: an arrow
// or trough click moves by one step, never straight to the place clicked, and
// there is no context menu.
class TScrollBar : public QScrollBar {
    Q_OBJECT
public:
    TScrollBar(Qt::Orientation orientation, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void sliderChange(SliderChange change) override;

private:
    QRect HandleRect(int position) const;

    int shownValue_ = 0;
};

}  // namespace sorinda
