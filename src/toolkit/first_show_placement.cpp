#include "toolkit/first_show_placement.h"

#include <QShowEvent>
#include <QWidget>

#include "toolkit/window_frame.h"

namespace sorinda {

void FirstShowPlacement::Shown(QWidget& window, const QShowEvent& event)
{
    if (event.spontaneous() || !place_) return;
    PlaceFrame(window, std::exchange(place_, nullptr));
}

}  // namespace sorinda
