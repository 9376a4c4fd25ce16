// The window manager's state of a top-level window (_NET_WM_STATE), read
// and changed the way a desktop changes it: by a client message to the
// root window, as a pager, a title-bar button or a key binding sends it.
// The window learns of the change only from the window manager.
#pragma once

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

namespace kelvash::test {

inline xcb_connection_t* X11Connection()
{
    return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

inline xcb_atom_t X11Atom(const char* name)
{
    xcb_connection_t* c = X11Connection();
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                         &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Asks the window manager to add or remove up to two states of the window
// (_NET_WM_STATE_MAXIMIZED_VERT, _NET_WM_STATE_ABOVE ...).
inline void AskWindowManager(const QWidget& window, bool add, std::initializer_list<const char*> states)
{
    xcb_connection_t* c = X11Connection();
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window.winId());
    event.type = X11Atom("_NET_WM_STATE");
    event.data.data32[0] = add ? 1 : 0;
    int i = 1;
    for (const char* state : states) event.data.data32[i++] = X11Atom(state);
    event.data.data32[3] = 1;  // from an application
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

// Whether the window manager has given the window the state.
inline bool HasWindowManagerState(const QWidget& window, const char* state)
{
    xcb_connection_t* c = X11Connection();
    const xcb_atom_t wanted = X11Atom(state);
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        c, 0, static_cast<xcb_window_t>(window.winId()), X11Atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 32);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(c, cookie, nullptr),
                                                                          &std::free);
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int n = xcb_get_property_value_length(reply.get()) / 4;
    for (int k = 0; k < n; ++k)
        if (atoms[k] == wanted) return true;
    return false;
}

}  // namespace kelvash::test
