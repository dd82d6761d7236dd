#pragma once

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/base/tcolor.h"

namespace sorinda {

// Gives the widget the application's style with these hints replaced, whatever
// the desktop's style would say.
void UseStyleHints(QWidget& widget, std::initializer_list<std::pair<QStyle::StyleHint, int>> hints);

// A colour value as Qt draws it, system colours resolved.
QColor ToQColor(TColor color);

enum class Bevel { None, Lowered, Raised };

// A panel: a filled rectangle with an optional inner bevel, like the panels the
// window's layout is made of.
class TPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent, TColor color, Bevel inner = Bevel::None, int bevelWidth = 1);
    TColor Color() const { return color_; }
    void SetColor(TColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor color_;
    Bevel inner_;
    int bevelWidth_;
};

// A group box whose caption stands on the frame's top line, so that the frame
// encloses the controls placed below the caption.
class TGroupBox : public QGroupBox {
    Q_OBJECT
public:
    TGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A status bar of fixed-width panels.
class TStatusBar : public QWidget {
    Q_OBJECT
public:
    TStatusBar(QWidget* parent, std::initializer_list<int> panelWidths);
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString& text);
    int PanelCount() const { return static_cast<int>(panels_.size()); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<QLabel*> panels_;
    std::vector<int> widths_;
};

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
