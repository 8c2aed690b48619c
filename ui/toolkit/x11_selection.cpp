// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11_selection.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

// As long as Qt waits for a selection's owner.
constexpr std::chrono::milliseconds kOwnerTimeout{5000};
// The bytes asked for in one GetProperty, in 32-bit units as the request counts them.
constexpr std::uint32_t kChunkUnits = 1u << 20;

template <typename T>
struct FreeDeleter {
    void operator()(T *p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter<T>>;

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The next event for which accept is true, others being dropped, or none by the deadline.
template <typename Accept>
Reply<xcb_generic_event_t> waitForEvent(xcb_connection_t *connection, Clock::time_point deadline,
                                        Accept accept) {
    for (;;) {
        while (xcb_generic_event_t *raw = xcb_poll_for_event(connection)) {
            Reply<xcb_generic_event_t> event(raw);
            if (accept(*event)) {
                return event;
            }
        }
        if (xcb_connection_has_error(connection) != 0) {
            return nullptr;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return nullptr;
        }
        pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&descriptor, 1, static_cast<int>(left.count()));
    }
}

// Appends the whole property to out and deletes it; type and format receive its type and format.
// False if it cannot be read.
bool takeProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                  xcb_atom_t &type, std::uint8_t &format, QByteArray &out) {
    std::uint32_t offset = 0;
    for (;;) {
        // The property is deleted by the request that reads its last byte.
        const xcb_get_property_cookie_t cookie = xcb_get_property(
            connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, offset, kChunkUnits);
        const Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection, cookie, nullptr));
        if (!reply) {
            return false;
        }
        type = reply->type;
        format = reply->format;
        const int length = xcb_get_property_value_length(reply.get());
        out.append(static_cast<const char *>(xcb_get_property_value(reply.get())), length);
        if (reply->bytes_after == 0) {
            return true;
        }
        offset += static_cast<std::uint32_t>(length) / 4;
    }
}

std::optional<QByteArray> read(xcb_connection_t *connection, X11Selection which) {
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (screens.rem == 0) {
        return std::nullopt;
    }
    const xcb_atom_t selection = which == X11Selection::Primary
                                     ? xcb_atom_t{XCB_ATOM_PRIMARY}
                                     : internAtom(connection, "CLIPBOARD");
    const xcb_atom_t utf8String = internAtom(connection, "UTF8_STRING");
    const xcb_atom_t incr = internAtom(connection, "INCR");
    const xcb_atom_t property = internAtom(connection, "ULBERA_SELECTION");
    if (selection == XCB_ATOM_NONE || utf8String == XCB_ATOM_NONE || incr == XCB_ATOM_NONE ||
        property == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    const Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE) {
        return std::nullopt;
    }

    // A window of this connection for the owner to put the text on; it is never shown.
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    xcb_convert_selection(connection, window, selection, utf8String, property, XCB_CURRENT_TIME);
    xcb_flush(connection);

    std::optional<QByteArray> result;
    const auto notified = waitForEvent(
        connection, Clock::now() + kOwnerTimeout, [&](const xcb_generic_event_t &event) {
            return (event.response_type & 0x7f) == XCB_SELECTION_NOTIFY &&
                   reinterpret_cast<const xcb_selection_notify_event_t &>(event).requestor ==
                       window;
        });
    const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(notified.get());
    QByteArray bytes;
    xcb_atom_t type = XCB_ATOM_NONE;
    std::uint8_t format = 0;
    // Text comes in 8-bit units; INCR's announcement of the size is one 32-bit number.
    const auto isText = [&] { return type == utf8String && format == 8; };
    if (notify != nullptr && notify->property != XCB_ATOM_NONE &&
        takeProperty(connection, window, property, type, format, bytes)) {
        if (isText()) {
            result = bytes;
        } else if (type == incr) {
            // A large text comes in pieces: the owner puts each on the property once the previous
            // one has been deleted, and ends with an empty one.
            bytes.clear();
            for (;;) {
                const auto changed = waitForEvent(
                    connection, Clock::now() + kOwnerTimeout,
                    [&](const xcb_generic_event_t &event) {
                        if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
                            return false;
                        }
                        const auto &change =
                            reinterpret_cast<const xcb_property_notify_event_t &>(event);
                        return change.window == window && change.atom == property &&
                               change.state == XCB_PROPERTY_NEW_VALUE;
                    });
                const qsizetype before = bytes.size();
                if (!changed || !takeProperty(connection, window, property, type, format, bytes) ||
                    (bytes.size() > before && !isText())) {
                    break;
                }
                if (bytes.size() == before) {
                    result = bytes;
                    break;
                }
            }
        }
    }
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
    return result;
}

} // namespace

std::optional<QByteArray> readX11Utf8Selection(X11Selection selection) {
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    std::optional<QByteArray> result;
    if (xcb_connection_has_error(connection) == 0) {
        result = read(connection, selection);
    }
    xcb_disconnect(connection);
    return result;
}
