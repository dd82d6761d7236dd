#pragma once

#include <QWidget>

#include "core/base/tcolor.h"

namespace sorinda {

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

}  // namespace sorinda
