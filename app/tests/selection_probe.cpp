// SPDX-License-Identifier: GPL-3.0-or-later
// Asks a selection's owner for its text again and again, and reports how long each answer took,
// for the paste tests: the program must answer other programs while a paste of its own is on its
// way.
//
//   selection_probe SELECTION STOP_FILE
//
// Every 100 ms it asks the owner of SELECTION (CLIPBOARD or PRIMARY) for UTF8_STRING and waits up
// to 2 s for the answer, printing one line a request: "answered AT TOOK" (milliseconds since the
// probe started, and the milliseconds the answer took) or "unanswered AT" when no answer came, or
// the owner refused, after which it ends: a late answer would be taken for the next one's. It keeps
// its connection to the X server throughout, so that what it measures is the owner's answer, not
// the start of a program. It ends once STOP_FILE exists, after the answer to the request then on
// its way; or when the X server goes.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/select.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Free {
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, Free>;

xcb_atom_t atom(xcb_connection_t *connection, const char *name) {
    const auto length = static_cast<std::uint16_t>(std::strlen(name));
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, length, name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

long long millisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Waits until the answer to the request on its way comes, or the time is up: true when the owner
// answered with a property.
bool answered(xcb_connection_t *connection, Clock::time_point deadline) {
    const int fd = xcb_get_file_descriptor(connection);
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const Owned<xcb_generic_event_t> owned(event);
            if ((event->response_type & 0x7f) == XCB_SELECTION_NOTIFY) {
                return reinterpret_cast<const xcb_selection_notify_event_t *>(event)->property !=
                       XCB_ATOM_NONE;
            }
        }
        if (xcb_connection_has_error(connection)) {
            std::exit(1);
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval wait{left.count() / 1000, static_cast<long>(left.count() % 1000) * 1000};
        ::select(fd + 1, &readable, nullptr, nullptr, &wait);
    }
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: selection_probe SELECTION STOP_FILE\n");
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "selection_probe: no X server\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t selection = atom(connection, argv[1]);
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    const xcb_atom_t property = atom(connection, "SELECTION_PROBE");
    const Clock::time_point start = Clock::now();
    while (::access(argv[2], F_OK) != 0) {
        const Clock::time_point asked = Clock::now();
        xcb_convert_selection(connection, window, selection, utf8, property, XCB_CURRENT_TIME);
        xcb_flush(connection);
        const bool answer = answered(connection, asked + std::chrono::seconds(2));
        if (answer) {
            std::printf("answered %lld %lld\n", millisecondsSince(start) - millisecondsSince(asked),
                        millisecondsSince(asked));
            xcb_delete_property(connection, window, property);
        } else {
            std::printf("unanswered %lld\n", millisecondsSince(start) - millisecondsSince(asked));
            break;
        }
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    xcb_disconnect(connection);
    return 0;
}
