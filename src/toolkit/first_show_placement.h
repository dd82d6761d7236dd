#pragma once

#include <QPoint>
#include <QSize>
#include <functional>
#include <utility>

class QShowEvent;
class QWidget;

namespace sorinda {

// Places a window by its outer frame at its first showing; after that it opens
// where it was when last closed.
class FirstShowPlacement {
public:
    using Placement = std::function<QPoint(QSize outer)>;
    explicit FirstShowPlacement(Placement place) : place_(std::move(place)) {}

    // Call from the window's show event.
    void Shown(QWidget& window, const QShowEvent& event);

private:
    Placement place_;
};

}  // namespace sorinda
