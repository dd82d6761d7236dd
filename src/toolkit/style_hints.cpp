#include "toolkit/style_hints.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <utility>
#include <vector>

namespace sorinda {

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

}  // namespace sorinda

#include "style_hints.moc"
