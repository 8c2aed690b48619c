// SPDX-License-Identifier: GPL-3.0-or-later
#include "other_programs/x11_selection.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace {

using Clock = std::chrono::steady_clock;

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

class Reader {
public:
    Reader(xcb_connection_t *connection, int cancelFd, Clock::time_point deadline,
           qsizetype sizeLimit)
        : connection_(connection)
        , cancelFd_(cancelFd)
        , deadline_(deadline)
        , sizeLimit_(std::clamp<qsizetype>(sizeLimit, 0, kTextSizeLimit)) {}

    X11Text read(X11Selection which, xcb_timestamp_t time) {
        const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        if (screens.rem == 0) {
            return {X11ReadStatus::NoDisplay, {}};
        }
        const xcb_atom_t selection =
            which == X11Selection::Clipboard ? internAtom(connection_, "CLIPBOARD")
            : which == X11Selection::Drop    ? internAtom(connection_, "XdndSelection")
                                             : xcb_atom_t{XCB_ATOM_PRIMARY};
        incr_ = internAtom(connection_, "INCR");
        property_ = internAtom(connection_, "ULBERA_SELECTION");
        utf8_[0] = internAtom(connection_, "UTF8_STRING");
        utf8_[1] = internAtom(connection_, "text/plain;charset=utf-8");
        otherText_[0] = internAtom(connection_, "TEXT");
        otherText_[1] = internAtom(connection_, "COMPOUND_TEXT");
        otherText_[2] = internAtom(connection_, "text/plain");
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
        // Told when the owner's window goes away, as when its program ends mid-transfer. An
        // owner already gone answers with an error, which the read passes over.
        owner_ = owner->owner;
        const std::uint32_t ownerEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, owner_, XCB_CW_EVENT_MASK, &ownerEvents);

        X11Text result{X11ReadStatus::NotOffered, {}};
        for (const xcb_atom_t target : {utf8_[0], utf8_[1], xcb_atom_t{XCB_ATOM_STRING}}) {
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
        const auto notified = waitForEvent([&](const xcb_generic_event_t &event) {
            return (event.response_type & 0x7f) == XCB_SELECTION_NOTIFY &&
                   reinterpret_cast<const xcb_selection_notify_event_t &>(event).requestor ==
                       window_;
        });
        if (!notified) {
            return {stoppedBecause(), {}};
        }
        const auto &notify = reinterpret_cast<const xcb_selection_notify_event_t &>(*notified);
        if (notify.property == XCB_ATOM_NONE) {
            return {X11ReadStatus::NotOffered, {}};
        }
        const Reply<xcb_get_property_reply_t> head = measure();
        if (!head) {
            return {stoppedBecause(), {}};
        }
        if (head->type == incr_) {
            return takeIncrementally();
        }
        const Form form = formOf(*head);
        if (form == Form::Wrong) {
            drop();
            return {X11ReadStatus::Failed, {}};
        }
        if (head->bytes_after > static_cast<std::uint32_t>(sizeLimit_)) {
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
        if (status != X11ReadStatus::Read) {
            return {status, {}};
        }
        return {status, bytes, encodingOf(form)};
    }

    // What a reply's data is: UTF-8 (some owners answer a request for either UTF-8 target with
    // the other), Latin-1 (STRING), text in an encoding this does not read (some owners answer
    // every request with the one form they have), or not a text.
    enum class Form { Utf8, Latin1, OtherText, Wrong };
    Form formOf(const xcb_get_property_reply_t &reply) const {
        if (reply.format != 8 || reply.type == XCB_ATOM_NONE) {
            return Form::Wrong;
        }
        if (std::find(std::begin(utf8_), std::end(utf8_), reply.type) != std::end(utf8_)) {
            return Form::Utf8;
        }
        if (reply.type == XCB_ATOM_STRING) {
            return Form::Latin1;
        }
        if (std::find(std::begin(otherText_), std::end(otherText_), reply.type) !=
            std::end(otherText_)) {
            return Form::OtherText;
        }
        return Form::Wrong;
    }
    static X11TextEncoding encodingOf(Form form) {
        return form == Form::Latin1 ? X11TextEncoding::Latin1 : X11TextEncoding::Utf8;
    }

    // Whether the reader must stop waiting: it was cancelled, the owner went away, the
    // connection broke or the deadline has passed.
    bool givenUp() const {
        return cancelled_ || ownerGone_ || xcb_connection_has_error(connection_) != 0 ||
               Clock::now() >= deadline_;
    }

    void noteOwnerGone(const xcb_generic_event_t &event) {
        if ((event.response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
            reinterpret_cast<const xcb_destroy_notify_event_t &>(event).window == owner_) {
            ownerGone_ = true;
        }
    }

    // Sleeps until the connection has something to read, the cancel descriptor is written to or
    // the deadline has come, whichever is first.
    void pause() {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
        if (left.count() <= 0) {
            return;
        }
        pollfd descriptors[2] = {{xcb_get_file_descriptor(connection_), POLLIN, 0},
                                 {cancelFd_, POLLIN, 0}};
        ::poll(descriptors, cancelFd_ >= 0 ? 2 : 1, static_cast<int>(left.count()) + 1);
        cancelled_ = cancelled_ || (cancelFd_ >= 0 && descriptors[1].revents != 0);
    }

    // The next event for which accept is true, others being dropped; none once given up.
    template <typename Accept>
    Reply<xcb_generic_event_t> waitForEvent(Accept accept) {
        xcb_flush(connection_);
        for (;;) {
            while (xcb_generic_event_t *raw = xcb_poll_for_event(connection_)) {
                Reply<xcb_generic_event_t> event(raw);
                noteOwnerGone(*event);
                if (accept(*event)) {
                    return event;
                }
            }
            if (givenUp()) {
                return nullptr;
            }
            pause();
        }
    }

    // A reply to a request on the connection; none once given up or when the request failed,
    // which failed_ then tells.
    template <typename ReplyType>
    Reply<ReplyType> waitForReply(unsigned int sequence) {
        xcb_flush(connection_);
        for (;;) {
            void *raw = nullptr;
            xcb_generic_error_t *error = nullptr;
            if (xcb_poll_for_reply(connection_, sequence, &raw, &error) != 0) {
                failed_ = failed_ || raw == nullptr;
                std::free(error);
                return Reply<ReplyType>(static_cast<ReplyType *>(raw));
            }
            if (givenUp()) {
                return nullptr;
            }
            pause();
        }
    }

    // The property's type, format and size in bytes (bytes_after), none of its data.
    Reply<xcb_get_property_reply_t> measure() { return get(false, 0, 0); }

    Reply<xcb_get_property_reply_t> get(bool remove, std::uint32_t offset, std::uint32_t units) {
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(connection_, remove ? 1 : 0, window_, property_,
                             XCB_GET_PROPERTY_TYPE_ANY, offset, units);
        return waitForReply<xcb_get_property_reply_t>(cookie.sequence);
    }

    void drop() {
        xcb_delete_property(connection_, window_, property_);
        xcb_flush(connection_);
    }

    // Why a wait ended without what it waited for.
    X11ReadStatus stoppedBecause() const {
        if (cancelled_) {
            return X11ReadStatus::Cancelled;
        }
        if (ownerGone_) {
            return X11ReadStatus::OwnerGone;
        }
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
                return stoppedBecause();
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
            return {stoppedBecause(), {}};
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
        if (announced > static_cast<std::uint32_t>(sizeLimit_)) {
            return {X11ReadStatus::TooLarge, {}};
        }
        // Room for the most that is kept, taken once: growing the buffer piece by piece would
        // hold the old and the new copy at once. Pages not written to take no memory.
        QByteArray bytes;
        bytes.reserve(sizeLimit_);
        // The form of the first piece; every other must be of its type too.
        xcb_atom_t type = XCB_ATOM_NONE;
        Form form = Form::Wrong;
        for (;;) {
            const auto changed = waitForEvent([&](const xcb_generic_event_t &event) {
                if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
                    return false;
                }
                const auto &change = reinterpret_cast<const xcb_property_notify_event_t &>(event);
                return change.window == window_ && change.atom == property_ &&
                       change.state == XCB_PROPERTY_NEW_VALUE;
            });
            if (!changed) {
                return {stoppedBecause(), {}};
            }
            const Reply<xcb_get_property_reply_t> head = measure();
            if (!head) {
                return {stoppedBecause(), {}};
            }
            if (head->bytes_after == 0) {
                // The empty piece that ends the text; deleting it ends the transfer.
                drop();
                return {X11ReadStatus::Read, bytes, encodingOf(form)};
            }
            if (type == XCB_ATOM_NONE) {
                form = formOf(*head);
                if (form == Form::OtherText) {
                    return {X11ReadStatus::NotOffered, {}};
                }
                if (form == Form::Wrong) {
                    return {X11ReadStatus::Failed, {}};
                }
                type = head->type;
            } else if (head->type != type || head->format != 8) {
                return {X11ReadStatus::Failed, {}};
            }
            // More than announced is allowed, but never more than the limit.
            if (head->bytes_after > static_cast<std::uint32_t>(sizeLimit_ - bytes.size())) {
                return {X11ReadStatus::TooLarge, {}};
            }
            const X11ReadStatus status = take(type, head->bytes_after, bytes);
            if (status != X11ReadStatus::Read) {
                return {status, {}};
            }
        }
    }

    xcb_connection_t *connection_;
    int cancelFd_;
    Clock::time_point deadline_;
    qsizetype sizeLimit_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    xcb_atom_t incr_ = XCB_ATOM_NONE;
    xcb_atom_t property_ = XCB_ATOM_NONE;
    // The two names of UTF-8 text, and those of text in encodings this does not read.
    xcb_atom_t utf8_[2] = {XCB_ATOM_NONE, XCB_ATOM_NONE};
    xcb_atom_t otherText_[3] = {XCB_ATOM_NONE, XCB_ATOM_NONE, XCB_ATOM_NONE};
    // Set when a request on the connection was answered with an error.
    bool failed_ = false;
    // Set once the cancel descriptor has been written to.
    bool cancelled_ = false;
    xcb_window_t owner_ = XCB_WINDOW_NONE;
    bool ownerGone_ = false;
};

// The connection, closed however the read ends.
struct Disconnect {
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};

} // namespace

X11Text readX11Selection(const X11ReadRequest &request, int cancelFd) {
    if (request.display.isEmpty()) {
        return {X11ReadStatus::NoDisplay, {}};
    }
    const std::unique_ptr<xcb_connection_t, Disconnect> connection(
        xcb_connect(request.display.constData(), nullptr));
    if (xcb_connection_has_error(connection.get()) != 0) {
        return {X11ReadStatus::NoDisplay, {}};
    }
    return Reader(connection.get(), cancelFd, request.deadline, request.sizeLimit)
        .read(request.selection, request.time);
}
