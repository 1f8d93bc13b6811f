#include "window_frame.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMarginsF>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <poll.h>
#include <xcb/xcb.h>
// Last: Xlib's macros would clash with the headers above.
#include <X11/Xlib.h>

namespace {

// A window manager answers within a few milliseconds; one that does not is
// not waited for longer than a user would barely notice at start-up.
constexpr int kAnswerMilliseconds = 200;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

struct Atoms {
    xcb_atom_t supportingWmCheck = XCB_ATOM_NONE;
    xcb_atom_t supported = XCB_ATOM_NONE;
    xcb_atom_t requestFrameExtents = XCB_ATOM_NONE;
    xcb_atom_t frameExtents = XCB_ATOM_NONE;
};

Atoms internAtoms(xcb_connection_t* connection)
{
    const char* const names[] = {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED",
                                 "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"};
    xcb_intern_atom_cookie_t cookies[4];
    for (int i = 0; i < 4; ++i)
        cookies[i] = xcb_intern_atom(connection, 0, uint16_t(std::strlen(names[i])), names[i]);
    xcb_atom_t atoms[4];
    for (int i = 0; i < 4; ++i) {
        const Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookies[i], nullptr));
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    return {atoms[0], atoms[1], atoms[2], atoms[3]};
}

Reply<xcb_get_property_reply_t> property(xcb_connection_t* connection, xcb_window_t window,
                                         xcb_atom_t name, xcb_atom_t type, uint32_t length)
{
    return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, length), nullptr));
}

// The single window a property of type WINDOW names, or none.
xcb_window_t windowProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name)
{
    const auto reply = property(connection, window, name, XCB_ATOM_WINDOW, 1);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// A running window manager that says it tells frames ahead. The check window
// names itself only while its manager runs; the root's list may be left over
// from one that has gone.
bool managerTellsFrames(xcb_connection_t* connection, xcb_window_t root, const Atoms& atoms)
{
    const xcb_window_t check = windowProperty(connection, root, atoms.supportingWmCheck);
    if (check == XCB_WINDOW_NONE ||
        windowProperty(connection, check, atoms.supportingWmCheck) != check)
        return false;
    const auto supported = property(connection, root, atoms.supported, XCB_ATOM_ATOM, 1024);
    if (!supported || supported->format != 32)
        return false;
    const auto* list = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
    const int count = xcb_get_property_value_length(supported.get()) / 4;
    return std::find(list, list + count, atoms.requestFrameExtents) != list + count;
}

// The extents in the order the property holds them: left, right, top, bottom.
bool readFrameExtents(xcb_connection_t* connection, xcb_window_t window, const Atoms& atoms,
                      QMargins& margins)
{
    const auto reply = property(connection, window, atoms.frameExtents, XCB_ATOM_CARDINAL, 4);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return false;
    const auto* extents = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    margins = QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
    return true;
}

// Waits for the window's frame extents to be set, up to the deadline.
bool awaitFrameExtents(xcb_connection_t* connection, xcb_window_t window, const Atoms& atoms,
                       QDeadlineTimer deadline)
{
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const Reply<xcb_generic_event_t> owned(event);
            if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                continue;
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (change->window == window && change->atom == atoms.frameExtents)
                return true;
        }
        if (xcb_connection_has_error(connection) || deadline.hasExpired())
            return false;
        pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&readable, 1, int(deadline.remainingTime()));
    }
}

} // namespace

QMargins expectedFrameMargins(QWidget* window)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !window->testAttribute(Qt::WA_WState_Created))
        return {};
    // Whether to ask at all is read on Qt's connection; a connection of our
    // own, which costs milliseconds, is opened only when a manager answers.
    xcb_connection_t* const qtConnection = x11->connection();
    if (!qtConnection)
        return {};
    const auto clientWindow = xcb_window_t(window->winId());
    const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(
        qtConnection, xcb_get_geometry(qtConnection, clientWindow), nullptr));
    if (!geometry)
        return {};
    const Atoms atoms = internAtoms(qtConnection);
    if (!managerTellsFrames(qtConnection, geometry->root, atoms))
        return {};
    // A connection of our own sees the answer arrive: the events of Qt's own
    // connection are Qt's. It goes to the display Qt uses; atoms are the
    // server's, the same on every connection.
    const Connection connection(
        xcb_connect(x11->display() ? XDisplayString(x11->display()) : nullptr, nullptr));
    if (xcb_connection_has_error(connection.get()))
        return {};
    xcb_connection_t* const x = connection.get();

    // Listening before asking, so that the answer cannot pass unseen.
    const uint32_t propertyChanges = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(x, clientWindow, XCB_CW_EVENT_MASK, &propertyChanges);
    xcb_client_message_event_t request;
    std::memset(&request, 0, sizeof request);
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = clientWindow;
    request.type = atoms.requestFrameExtents;
    xcb_send_event(x, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(x);

    QMargins margins;
    if (!awaitFrameExtents(x, clientWindow, atoms, QDeadlineTimer(kAnswerMilliseconds)) ||
        !readFrameExtents(x, clientWindow, atoms, margins))
        return {};
    // The manager counts screen pixels, the window scaled ones.
    return (QMarginsF(margins) / window->devicePixelRatioF()).toMargins();
}
