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
// description whenever it changes.
class TDescribedWidget : public QWidget {
    Q_OBJECT
public:
    using Describer = std::function<QString()>;

    explicit TDescribedWidget(QWidget* parent);
    // Says how to describe what the drawing now shows.
    void SetDescriber(Describer describer);
    QString Description();

private:
    Describer describer_;
    std::optional<QString> description_;
    TAnnouncer* announcer_;
};

}  // namespace sorinda
