#include "toolkit/focus_frame.h"

#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QPainter>

namespace sorinda {

namespace {

// Two pixels of the highlight colour with a white line inside, which stand out on
// the light window colour, the graph's dark background and the rows' colours alike.
class FrameWidget : public QWidget {
public:
    explicit FrameWidget(QWidget* parent) : QWidget(parent)
    {
        setObjectName("FocusFrame");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect outer = rect();
        const QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
        painter.fillRect(outer.x(), outer.y(), outer.width(), 2, highlight);
        painter.fillRect(outer.x(), outer.bottom() - 1, outer.width(), 2, highlight);
        painter.fillRect(outer.x(), outer.y(), 2, outer.height(), highlight);
        painter.fillRect(outer.right() - 1, outer.y(), 2, outer.height(), highlight);
        painter.setPen(Qt::white);
        painter.drawRect(outer.adjusted(2, 2, -3, -3));
    }
};

}  // namespace

TFocusFrame::TFocusFrame(QObject* parent) : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { Follow(now); });
}

TFocusFrame::~TFocusFrame() { delete frame_; }

void TFocusFrame::Follow(QWidget* focused)
{
    if (target_) target_->removeEventFilter(this);
    delete frame_;
    target_ = focused;
    // A menu bar with the keyboard shows it by its highlighted item, as on any desktop.
    if (!focused || !focused->parentWidget() || qobject_cast<QMenuBar*>(focused)) return;
    focused->installEventFilter(this);
    frame_ = new FrameWidget(focused->parentWidget());
    Place();
}

void TFocusFrame::Place()
{
    if (!target_ || !frame_) return;
    // Kept inside the parent, so that a control at its parent's edge still shows all four sides.
    const QRect around = target_->geometry()
                             .adjusted(-Margin, -Margin, Margin, Margin)
                             .intersected(frame_->parentWidget()->rect());
    frame_->setGeometry(around);
    frame_->setVisible(target_->isVisible());
    frame_->raise();
}

bool TFocusFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == target_) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                Place();
                break;
            default:
                break;
        }
    }
    return false;
}

}  // namespace sorinda
