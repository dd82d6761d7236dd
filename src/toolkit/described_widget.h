#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace sorinda {

class TAnnouncer;

// A drawing whose accessible description says what it shows. The description is
// worked out only when a screen reader asks for it, so that repaints cost nothing
// extra without one; a screen reader that has the drawing in focus hears the new
// description whenever it changes, unless the change is one whose owner says itself
// what changed.
class TDescribedWidget : public QWidget {
    Q_OBJECT
public:
    using Describer = std::function<QString()>;
    // Whether a change of the description is said as the whole new description (to a
    // screen reader that has the drawing in focus), or left to the caller.
    enum class Telling { NewDescription, ByCaller };

    explicit TDescribedWidget(QWidget* parent);
    // Says how to describe what the drawing now shows.
    void SetDescriber(Describer describer, Telling telling = Telling::NewDescription);
    QString Description();

private:
    Describer describer_;
    std::optional<QString> description_;
    TAnnouncer* announcer_;
};

}  // namespace sorinda
