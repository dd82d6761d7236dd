#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

#include "core/layout/window_layout.h"

class QWidget;

namespace sorinda {

// Every place the program gives a window is the place of its outer frame, title
// bar and borders included, as the window manager draws them.

// Moves `window` so that its outer frame's top-left corner stands where `place`
// puts it, given the frame's outer size. Call it from the window's show event,
// before the window is on the screen: the window manager is asked for the frame it
// will draw, so the window appears in its place at once instead of jumping there.
void PlaceFrame(QWidget& window, const std::function<QPoint(QSize outer)>& place);

// Top-left corner of a frame of `outer` size centred in `area`, never left of or
// above it.
QPoint CentredIn(const QRect& area, QSize outer);
// The same over another window's frame, never left of or above the screen's origin.
QPoint CentredOver(const QRect& frame, QSize outer);

// The core's layout numbers as the toolkit's, and back.
QRect ToQRect(const LayoutRect& rect);
LayoutRect ToLayout(const QRect& rect);
LayoutSize ToLayout(QSize size);

// The whole primary screen, and the part of it that windows may take.
QRect ScreenArea();
QRect WorkArea();

}  // namespace sorinda
