// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11_selection.h"

#include "x11_display.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace {

using Clock = std::chrono::steady_clock;

// How long the reader sleeps on its own connection before it lets the toolkit process its events
// again: short enough that the window answers at once to the eye and to pings.
constexpr std::chrono::milliseconds kSlice{10};
// The bytes asked for in one GetProperty, in 32-bit units as the request counts them (4 MiB).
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

// Lets the toolkit handle what has come for it other than user input, which stays queued.
void serveToolkit() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

// The drop being delivered, as the toolkit's connection announced it (XdndDrop).
struct Drop {
    bool fromOtherProgram = false;
    xcb_timestamp_t time = XCB_CURRENT_TIME;
};
Drop currentDrop;

// Set while a read runs; a read asked for meanwhile is refused.
bool reading = false;

// Whether the window was made by the toolkit's own connection: X gives each client its own
// range of resource ids.
bool isToolkitWindow(xcb_window_t window) {
    const auto *x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) {
        return false;
    }
    const xcb_setup_t *setup = xcb_get_setup(x11->connection());
    return (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

class DropWatcher final : public QAbstractNativeEventFilter {
public:
    explicit DropWatcher(xcb_atom_t xdndDrop)
        : xdndDrop_(xdndDrop) {}

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
            return false;
        }
        const auto *client = reinterpret_cast<const xcb_client_message_event_t *>(event);
        if (client->type != xdndDrop_ || client->format != 32) {
            return false;
        }
        // The toolkit delivers the drop while it handles this event; the posted reset runs once
        // that handling is over.
        currentDrop.fromOtherProgram = !isToolkitWindow(client->data.data32[0]);
        currentDrop.time = client->data.data32[2];
        QTimer::singleShot(0, [] { currentDrop = Drop{}; });
        return false;
    }

private:
    xcb_atom_t xdndDrop_;
};

// Serves the toolkit, then sleeps on the reader's connection until it has something to read, a
// slice has passed or the deadline has come, whichever is first.
void pause(xcb_connection_t *connection, Clock::time_point deadline) {
    serveToolkit();
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
        return;
    }
    pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
    ::poll(&descriptor, 1, static_cast<int>(std::min(left, kSlice).count()) + 1);
}

// Whether the reader must stop waiting: its connection broke or the deadline has passed.
bool givenUp(xcb_connection_t *connection, Clock::time_point deadline) {
    return xcb_connection_has_error(connection) != 0 || Clock::now() >= deadline;
}

// The next event for which accept is true, others being dropped, or none by the deadline. The
// toolkit's events are served meanwhile.
template <typename Accept>
Reply<xcb_generic_event_t> waitForEvent(xcb_connection_t *connection, Clock::time_point deadline,
                                        Accept accept) {
    xcb_flush(connection);
    for (;;) {
        while (xcb_generic_event_t *raw = xcb_poll_for_event(connection)) {
            Reply<xcb_generic_event_t> event(raw);
            if (accept(*event)) {
                return event;
            }
        }
        if (givenUp(connection, deadline)) {
            return nullptr;
        }
        pause(connection, deadline);
    }
}

// A reply to a request on the reader's connection; none by the deadline or when the request
// failed, which failed then tells. The toolkit's events are served meanwhile.
template <typename ReplyType>
Reply<ReplyType> waitForReply(xcb_connection_t *connection, Clock::time_point deadline,
                              unsigned int sequence, bool &failed) {
    xcb_flush(connection);
    for (;;) {
        void *raw = nullptr;
        xcb_generic_error_t *error = nullptr;
        if (xcb_poll_for_reply(connection, sequence, &raw, &error) != 0) {
            failed = raw == nullptr;
            std::free(error);
            return Reply<ReplyType>(static_cast<ReplyType *>(raw));
        }
        if (givenUp(connection, deadline)) {
            return nullptr;
        }
        pause(connection, deadline);
    }
}

class Reader {
public:
    Reader(xcb_connection_t *connection, Clock::time_point deadline)
        : connection_(connection)
        , deadline_(deadline) {}

    X11Text read(X11Selection which) {
        const xcb_setup_t *setup = xcb_get_setup(connection_);
        const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
        if (screens.rem == 0) {
            return {X11ReadStatus::NoDisplay, {}};
        }
        xcb_timestamp_t time = XCB_CURRENT_TIME;
        xcb_atom_t selection = XCB_ATOM_PRIMARY;
        if (which == X11Selection::Clipboard) {
            selection = internAtom(connection_, "CLIPBOARD");
        } else if (which == X11Selection::Drop) {
            if (!currentDrop.fromOtherProgram) {
                return {X11ReadStatus::NoOwner, {}};
            }
            // A drag source hands its data to the requests that name the drop's time.
            time = currentDrop.time;
            selection = internAtom(connection_, "XdndSelection");
        }
        incr_ = internAtom(connection_, "INCR");
        property_ = internAtom(connection_, "ULBERA_SELECTION");
        utf8_[0] = internAtom(connection_, "UTF8_STRING");
        utf8_[1] = internAtom(connection_, "text/plain;charset=utf-8");
        otherText_[0] = XCB_ATOM_STRING;
        otherText_[1] = internAtom(connection_, "TEXT");
        otherText_[2] = internAtom(connection_, "COMPOUND_TEXT");
        otherText_[3] = internAtom(connection_, "text/plain");
        if (selection == XCB_ATOM_NONE || incr_ == XCB_ATOM_NONE || property_ == XCB_ATOM_NONE ||
            utf8_[0] == XCB_ATOM_NONE || utf8_[1] == XCB_ATOM_NONE) {
            return {X11ReadStatus::Failed, {}};
        }
        const Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
            connection_, xcb_get_selection_owner(connection_, selection), nullptr));
        if (!owner) {
            return {X11ReadStatus::Failed, {}};
        }
        if (owner->owner == XCB_WINDOW_NONE) {
            return {X11ReadStatus::NoOwner, {}};
        }

        X11Text result{X11ReadStatus::NotOffered, {}};
        for (const xcb_atom_t target : utf8_) {
            // A window of this connection for the owner to put the text on, one for each request;
            // it is never shown, and destroying it ends whatever transfer is still under way.
            window_ = xcb_generate_id(connection_);
            const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screens.data->root, 0, 0,
                              1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                              XCB_CW_EVENT_MASK, &events);
            result = convert(selection, target, time);
            xcb_destroy_window(connection_, window_);
            xcb_flush(connection_);
            if (result.status != X11ReadStatus::NotOffered) {
                break;
            }
        }
        return result;
    }

private:
    // Asks the owner for the selection as target and takes what it gives.
    X11Text convert(xcb_atom_t selection, xcb_atom_t target, xcb_timestamp_t time) {
        xcb_convert_selection(connection_, window_, selection, target, property_, time);
        const auto notified =
            waitForEvent(connection_, deadline_, [&](const xcb_generic_event_t &event) {
                return (event.response_type & 0x7f) == XCB_SELECTION_NOTIFY &&
                       reinterpret_cast<const xcb_selection_notify_event_t &>(event).requestor ==
                           window_;
            });
        if (!notified) {
            return {timedOutOrFailed(), {}};
        }
        const auto &notify = reinterpret_cast<const xcb_selection_notify_event_t &>(*notified);
        if (notify.property == XCB_ATOM_NONE) {
            return {X11ReadStatus::NotOffered, {}};
        }
        const Reply<xcb_get_property_reply_t> head = measure();
        if (!head) {
            return {timedOutOrFailed(), {}};
        }
        if (head->type == incr_) {
            return takeIncrementally();
        }
        const Form form = formOf(*head);
        if (form == Form::Wrong) {
            drop();
            return {X11ReadStatus::Failed, {}};
        }
        if (head->bytes_after > static_cast<std::uint32_t>(kX11ReadSizeLimit)) {
            drop();
            return {X11ReadStatus::TooLarge, {}};
        }
        if (form == Form::OtherText) {
            drop();
            return {X11ReadStatus::NotOffered, {}};
        }
        QByteArray bytes;
        bytes.reserve(static_cast<qsizetype>(head->bytes_after));
        const X11ReadStatus status = take(head->type, head->bytes_after, bytes);
        return {status, status == X11ReadStatus::Read ? bytes : QByteArray()};
    }

    // What a reply's data is: UTF-8 (some owners answer a request for either UTF-8 target with
    // the other), text in another encoding (some owners answer every request with the one form
    // they have), or not a text.
    enum class Form { Utf8, OtherText, Wrong };
    Form formOf(const xcb_get_property_reply_t &reply) const {
        if (reply.format != 8) {
            return Form::Wrong;
        }
        if (std::find(std::begin(utf8_), std::end(utf8_), reply.type) != std::end(utf8_)) {
            return Form::Utf8;
        }
        if (reply.type != XCB_ATOM_NONE && std::find(std::begin(otherText_), std::end(otherText_),
                                                     reply.type) != std::end(otherText_)) {
            return Form::OtherText;
        }
        return Form::Wrong;
    }

    // The property's type, format and size in bytes (bytes_after), none of its data.
    Reply<xcb_get_property_reply_t> measure() { return get(false, 0, 0); }

    Reply<xcb_get_property_reply_t> get(bool remove, std::uint32_t offset, std::uint32_t units) {
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(connection_, remove ? 1 : 0, window_, property_,
                             XCB_GET_PROPERTY_TYPE_ANY, offset, units);
        return waitForReply<xcb_get_property_reply_t>(connection_, deadline_, cookie.sequence,
                                                      failed_);
    }

    void drop() {
        xcb_delete_property(connection_, window_, property_);
        xcb_flush(connection_);
    }

    X11ReadStatus timedOutOrFailed() const {
        return failed_ || xcb_connection_has_error(connection_) != 0 ? X11ReadStatus::Failed
                                                                     : X11ReadStatus::TimedOut;
    }

    // Appends the property's size bytes to out and deletes it. The property must stay of the
    // given type, in 8-bit units and of that size.
    X11ReadStatus take(xcb_atom_t type, std::uint32_t size, QByteArray &out) {
        std::uint32_t offset = 0;
        std::uint32_t left = size;
        for (;;) {
            // The property is deleted by the request that reads its last byte.
            const std::uint32_t units = std::min(kChunkUnits, (left + 3) / 4);
            const Reply<xcb_get_property_reply_t> reply = get(true, offset, units);
            if (!reply) {
                return timedOutOrFailed();
            }
            const auto length =
                static_cast<std::uint32_t>(xcb_get_property_value_length(reply.get()));
            if (reply->type != type || reply->format != 8 || length > left ||
                reply->bytes_after != left - length) {
                drop();
                return X11ReadStatus::Failed;
            }
            out.append(static_cast<const char *>(xcb_get_property_value(reply.get())),
                       static_cast<qsizetype>(length));
            left -= length;
            if (left == 0) {
                return X11ReadStatus::Read;
            }
            offset += length / 4;
        }
    }

    // A large text comes in pieces: the owner puts each on the property once the previous one
    // has been deleted, and ends with an empty one.
    X11Text takeIncrementally() {
        // The INCR property holds the size the owner announces, at least that of the whole text;
        // deleting it starts the transfer.
        const Reply<xcb_get_property_reply_t> announcement = get(true, 0, 1);
        if (!announcement) {
            return {timedOutOrFailed(), {}};
        }
        if (announcement->type != incr_) {
            drop();
            return {X11ReadStatus::Failed, {}};
        }
        // Some owners announce no size at all.
        std::uint32_t announced = 0;
        if (announcement->format == 32 && xcb_get_property_value_length(announcement.get()) >= 4) {
            std::memcpy(&announced, xcb_get_property_value(announcement.get()), sizeof announced);
        }
        if (announced > static_cast<std::uint32_t>(kX11ReadSizeLimit)) {
            return {X11ReadStatus::TooLarge, {}};
        }
        // Room for the most that is kept, taken once: growing the buffer piece by piece would
        // hold the old and the new copy at once. Pages not written to take no memory.
        QByteArray bytes;
        bytes.reserve(kX11ReadSizeLimit);
        // The type of the first piece; every other must be of it too.
        xcb_atom_t type = XCB_ATOM_NONE;
        for (;;) {
            const auto changed =
                waitForEvent(connection_, deadline_, [&](const xcb_generic_event_t &event) {
                    if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
                        return false;
                    }
                    const auto &change =
                        reinterpret_cast<const xcb_property_notify_event_t &>(event);
                    return change.window == window_ && change.atom == property_ &&
                           change.state == XCB_PROPERTY_NEW_VALUE;
                });
            if (!changed) {
                return {timedOutOrFailed(), {}};
            }
            const Reply<xcb_get_property_reply_t> head = measure();
            if (!head) {
                return {timedOutOrFailed(), {}};
            }
            if (head->bytes_after == 0) {
                // The empty piece that ends the text; deleting it ends the transfer.
                drop();
                return {X11ReadStatus::Read, bytes};
            }
            const Form form = formOf(*head);
            if (type == XCB_ATOM_NONE && form == Form::OtherText) {
                return {X11ReadStatus::NotOffered, {}};
            }
            if (form != Form::Utf8 || (type != XCB_ATOM_NONE && head->type != type)) {
                return {X11ReadStatus::Failed, {}};
            }
            type = head->type;
            // More than announced is allowed, but never more than the limit.
            if (head->bytes_after > static_cast<std::uint32_t>(kX11ReadSizeLimit - bytes.size())) {
                return {X11ReadStatus::TooLarge, {}};
            }
            const X11ReadStatus status = take(type, head->bytes_after, bytes);
            if (status != X11ReadStatus::Read) {
                return {status, {}};
            }
        }
    }

    xcb_connection_t *connection_;
    Clock::time_point deadline_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    xcb_atom_t incr_ = XCB_ATOM_NONE;
    xcb_atom_t property_ = XCB_ATOM_NONE;
    // The two names of UTF-8 text, and those of text in other encodings.
    xcb_atom_t utf8_[2] = {XCB_ATOM_NONE, XCB_ATOM_NONE};
    xcb_atom_t otherText_[4] = {XCB_ATOM_NONE, XCB_ATOM_NONE, XCB_ATOM_NONE, XCB_ATOM_NONE};
    // Set when a request on the connection was answered with an error.
    bool failed_ = false;
};

} // namespace

X11Text readX11Utf8Selection(X11Selection selection) {
    if (reading) {
        return {X11ReadStatus::Busy, {}};
    }
    const QByteArray display = toolkitX11DisplayName();
    if (display.isEmpty()) {
        return {X11ReadStatus::NoDisplay, {}};
    }
    reading = true;
    const Clock::time_point deadline = Clock::now() + kX11ReadTimeLimit;
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    X11Text result{X11ReadStatus::NoDisplay, {}};
    if (xcb_connection_has_error(connection) == 0) {
        result = Reader(connection, deadline).read(selection);
    }
    xcb_disconnect(connection);
    reading = false;
    return result;
}

void watchX11Drops() {
    static bool watching = false;
    if (watching || qGuiApp == nullptr) {
        return;
    }
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    watching = true;
    const xcb_atom_t xdndDrop = internAtom(x11->connection(), "XdndDrop");
    if (xdndDrop != XCB_ATOM_NONE) {
        // Lives as long as the program: the application keeps a pointer to it.
        static DropWatcher watcher(xdndDrop);
        qGuiApp->installNativeEventFilter(&watcher);
    }
}

bool isX11DropFromOtherProgram() {
    return currentDrop.fromOtherProgram;
}
