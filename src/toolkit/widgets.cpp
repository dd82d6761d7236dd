#include "toolkit/widgets.h"

#include <qdrawutil.h>

#include <QAccessibleWidget>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <algorithm>
#include <utility>

#include "core/base/color.h"

namespace sorinda {

QColor ToQColor(TColor color) { return QColor::fromRgb(ResolveColor(color)); }

namespace {

// The application's style with some of its hints replaced.
class HintStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit HintStyle(std::vector<std::pair<QStyle::StyleHint, int>> hints)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name())),
          hints_(std::move(hints))
    {
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        for (const auto& [replaced, value] : hints_)
            if (replaced == hint) return value;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    std::vector<std::pair<QStyle::StyleHint, int>> hints_;
};

}  // namespace

void UseStyleHints(QWidget& widget, std::initializer_list<std::pair<QStyle::StyleHint, int>> hints)
{
    auto* style = new HintStyle(hints);
    style->setParent(&widget);
    widget.setStyle(style);
}

namespace {

// The same event as if made with the left button, and without the modifiers that
// some styles read as "jump to the place clicked".
QMouseEvent AsLeftButton(const QMouseEvent& event)
{
    const Qt::MouseButton button = event.button() == Qt::NoButton ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = event.buttons() ? Qt::LeftButton : Qt::NoButton;
    return QMouseEvent(event.type(), event.position(), event.scenePosition(),
                       event.globalPosition(), button, buttons, Qt::NoModifier,
                       event.pointingDevice());
}

}  // namespace

TPanel::TPanel(QWidget* parent, TColor color, Bevel inner, int bevelWidth)
    : QWidget(parent), color_(color), inner_(inner), bevelWidth_(bevelWidth)
{
}

void TPanel::SetColor(TColor color)
{
    color_ = color;
    update();
}

void TPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(color_));
    if (inner_ == Bevel::None) return;
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    const QColor& topLeft = inner_ == Bevel::Lowered ? shadow : light;
    const QColor& bottomRight = inner_ == Bevel::Lowered ? light : shadow;
    const int w = width();
    const int h = height();
    for (int i = 0; i < bevelWidth_; ++i) {
        painter.fillRect(i, i, w - 2 * i, 1, topLeft);
        painter.fillRect(i, i, 1, h - 2 * i, topLeft);
        painter.fillRect(i, h - 1 - i, w - 2 * i, 1, bottomRight);
        painter.fillRect(w - 1 - i, i, 1, h - 2 * i, bottomRight);
    }
}

void TGroupBox::paintEvent(QPaintEvent*)
{
    constexpr int CaptionLeft = 8;
    constexpr int CaptionPadding = 2;
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // An etched frame drawn here: styles put a titled group's frame below its caption.
    qDrawShadeRect(&painter, rect().adjusted(0, metrics.height() / 2, 0, 0), palette(), true);
    const QRect caption(CaptionLeft, 0, metrics.horizontalAdvance(title()) + 2 * CaptionPadding,
                        metrics.height());
    painter.fillRect(caption, palette().brush(backgroundRole()));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter, title());
}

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
    static const bool accessibleAsStatusBar =
        (QAccessible::installFactory(StatusBarAccessible), true);
    Q_UNUSED(accessibleAsStatusBar);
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

TScrollBar::TScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Whatever the desktop's style says, a trough click steps instead of jumping.
    UseStyleHints(*this, {{QStyle::SH_ScrollBar_LeftClickAbsolutePosition, 0},
                          {QStyle::SH_ScrollBar_MiddleClickAbsolutePosition, 0}});
}

void TScrollBar::mousePressEvent(QMouseEvent* event)
{
    QMouseEvent left = AsLeftButton(*event);
    QScrollBar::mousePressEvent(&left);
    event->setAccepted(left.isAccepted());
}

void TScrollBar::mouseMoveEvent(QMouseEvent* event)
{
    QMouseEvent left = AsLeftButton(*event);
    QScrollBar::mouseMoveEvent(&left);
    event->setAccepted(left.isAccepted());
}

void TScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    QMouseEvent left = AsLeftButton(*event);
    QScrollBar::mouseReleaseEvent(&left);
    event->setAccepted(left.isAccepted());
}

// A new value moves only the handle, so only the stretch from where it was to where
// it is gets repainted: a whole long scrollbar costs more to paint than the picture
// it scrolls. Styles draw a handle's edges and shadow a little beyond its rectangle,
// so the stretch reaches a quarter of the bar's breadth further. At either end the
// arrows may change their look, so all is repainted.
void TScrollBar::sliderChange(SliderChange change)
{
    const int previous = std::exchange(shownValue_, value());
    const auto atEnd = [this](int v) { return v <= minimum() || v >= maximum(); };
    if (change != SliderValueChange || atEnd(previous) || atEnd(value())) {
        QScrollBar::sliderChange(change);
        return;
    }
    const int margin = std::max(2, (orientation() == Qt::Vertical ? width() : height()) / 4);
    update(HandleRect(previous)
               .united(HandleRect(value()))
               .adjusted(-margin, -margin, margin, margin)
               .intersected(rect()));
}

QRect TScrollBar::HandleRect(int position) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.sliderPosition = position;
    option.sliderValue = position;
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

}  // namespace sorinda

#include "widgets.moc"
