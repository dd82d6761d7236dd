#include "toolkit/window_frame.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace sorinda {

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window)
{
    const Reply<xcb_query_tree_reply_t> reply(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    return reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
}

// The CARDINAL or ATOM list of a property, empty when it is not set.
std::vector<std::uint32_t> Property(xcb_connection_t* connection, xcb_window_t window,
                                    xcb_atom_t property, xcb_atom_t type)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr));
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// The frame extents the window manager will give the not yet mapped window, asked
// for with _NET_REQUEST_FRAME_EXTENTS; nothing when there is no X11 window manager
// that answers.
std::optional<QMargins> RequestedFrameExtents(QWidget& window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = RootOf(connection, id);
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    const std::vector<std::uint32_t> supported =
        Property(connection, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    if (root == XCB_WINDOW_NONE || request == XCB_ATOM_NONE ||
        std::find(supported.begin(), supported.end(), request) == supported.end())
        return std::nullopt;

    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);

    // The window manager answers within a few milliseconds; a silent one costs a
    // short, bounded wait before the window shows.
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(250);
    do {
        const std::vector<std::uint32_t> e = Property(connection, id, extents, XCB_ATOM_CARDINAL);
        if (e.size() == 4) {
            return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]),
                            static_cast<int>(e[3]));
        }
        QThread::msleep(2);
    } while (steady_clock::now() < deadline);
    return std::nullopt;
}

}  // namespace

void PlaceFrame(QWidget& window, const std::function<QPoint(QSize outer)>& place)
{
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const QMargins known(window.geometry().left() - window.frameGeometry().left(),
                         window.geometry().top() - window.frameGeometry().top(),
                         window.frameGeometry().right() - window.geometry().right(),
                         window.frameGeometry().bottom() - window.geometry().bottom());
    const QMargins frame = known.isNull() ? RequestedFrameExtents(window).value_or(known) : known;
    const QSize outer = window.size().grownBy(frame);
    const QPoint topLeft = place(outer);
    window.setGeometry(QRect(topLeft + QPoint(frame.left(), frame.top()), window.size()));
}

QPoint CentredIn(const QRect& area, QSize outer)
{
    const LayoutPoint place = Centred(ToLayout(area), ToLayout(outer), {area.left(), area.top()});
    return QPoint(place.x, place.y);
}

QPoint CentredOver(const QRect& frame, QSize outer)
{
    const LayoutPoint place = Centred(ToLayout(frame), ToLayout(outer), {0, 0});
    return QPoint(place.x, place.y);
}

QRect ToQRect(const LayoutRect& rect)
{
    return QRect(rect.left, rect.top, rect.width, rect.height);
}

LayoutRect ToLayout(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

LayoutSize ToLayout(QSize size) { return {size.width(), size.height()}; }

QRect ScreenArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QRect WorkArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace sorinda
