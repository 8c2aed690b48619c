// SPDX-License-Identifier: GPL-3.0-or-later
// A selection owner that answers wrongly, slowly or never, for the tests of the program's paste.
//
//   hostile_owner [--serve=TARGET,...] [--targets=silent|many|all] [--no-owner] SELECTION MODE
//                 [ARGUMENTS...]
//
// It takes SELECTION (CLIPBOARD or PRIMARY), prints "ready" once it owns it, and answers each
// request for one of the targets it serves (UTF8_STRING and text/plain;charset=utf-8 unless
// --serve names others, such as STRING) as MODE says, with data of the type asked for; TARGETS it
// answers at once with the first target it serves (with --targets=silent never, with
// --targets=many with 100,000 atoms more, with --targets=all with every target it serves, in the
// order given, and then TARGETS, as Qt lists them), anything else it refuses. With --no-owner it
// never takes SELECTION (for a drag whose source holds no XdndSelection), and prints "ready" all
// the same. Modes:
//   trickle MILLISECONDS TEXT   sends TEXT in pieces (INCR) of one byte, one every MILLISECONDS,
//                               printing "piece N" as it sends the Nth
//   endless                     sends pieces of 1 MiB (INCR) for as long as they are taken
//   oversend ANNOUNCED TOTAL    announces ANNOUNCED bytes (INCR) and sends TOTAL in 1 MiB pieces
//   single TYPE BYTES [newlines|one-line]
//                               answers with one property of BYTES bytes of the type TYPE: lines
//                               of 99 z and a LF, with "newlines" nothing but LF, with "one-line"
//                               z alone
//   primary-first TEXT          first asks the requestor's PRIMARY as UTF8_STRING, prints
//                               "primary MILLISECONDS HEX" once it has the answer, then sends TEXT
//   silent                      never answers
//   text TEXT                   sends TEXT whole, at once
//   gate FILE TEXT              sends TEXT whole once FILE exists (looked for every 50 ms, for a
//                               minute at most), so that a test says when the text arrives;
//                               prints "sent" once it has
// With SELECTION XdndSelection@WINDOW,X,Y it drags its text onto WINDOW (by XDND) and drops it at
// the root coordinates X,Y, proposing Copy (or Move, with XdndSelection@WINDOW,X,Y,move), then
// answers the drop target's requests as MODE says; it prints "finished ACCEPTED ACTION" (1 or 0,
// and the action's atom name or None) when the target answers the drop.
// It prints "target NAME" for every request but TARGETS, served or not, so that a test knows which
// forms a reader asked for, in order. Whatever the mode, it prints "asked" when a request for its
// text comes, before it answers, so that a test knows the paste is on its way.
// It ends when it loses the selection or is killed.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

xcb_connection_t *connection = nullptr;
xcb_window_t window = XCB_WINDOW_NONE;
xcb_atom_t selection = XCB_ATOM_NONE;
// The drop target's answer, reported whenever it comes.
xcb_atom_t xdndFinished = XCB_ATOM_NONE;
// The types a drag offers, as XdndEnter lists them: up to three.
xcb_atom_t offeredTypes[3] = {XCB_ATOM_NONE, XCB_ATOM_NONE, XCB_ATOM_NONE};

struct Free {
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, Free>;

xcb_atom_t atom(const char *name) {
    const Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string atomName(xcb_atom_t name) {
    if (name == XCB_ATOM_NONE) {
        return "None";
    }
    const Owned<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, name), nullptr));
    if (!reply) {
        return "?";
    }
    return std::string(xcb_get_atom_name_name(reply.get()),
                       static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())));
}

[[noreturn]] void quit(const char *why) {
    std::fprintf(stderr, "hostile_owner: %s\n", why);
    std::exit(1);
}

// The next event for which accept is true; none after the timeout. Losing the selection ends the
// program, a drop target's answer is printed, and other events are dropped.
template <typename Accept>
Owned<xcb_generic_event_t> waitFor(std::chrono::milliseconds timeout, Accept accept) {
    const Clock::time_point deadline = Clock::now() + timeout;
    xcb_flush(connection);
    for (;;) {
        while (xcb_generic_event_t *raw = xcb_poll_for_event(connection)) {
            Owned<xcb_generic_event_t> event(raw);
            if ((event->response_type & 0x7f) == XCB_SELECTION_CLEAR) {
                std::exit(0);
            }
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
                reinterpret_cast<const xcb_client_message_event_t &>(*event).type == xdndFinished) {
                const auto &answer = reinterpret_cast<const xcb_client_message_event_t &>(*event);
                std::printf("finished %u %s\n", answer.data.data32[1] & 1,
                            atomName(answer.data.data32[2]).c_str());
                std::fflush(stdout);
                continue;
            }
            if (accept(*event)) {
                return event;
            }
        }
        if (xcb_connection_has_error(connection) != 0) {
            quit("the connection broke");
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

void notify(const xcb_selection_request_event_t &request, xcb_atom_t property) {
    xcb_selection_notify_event_t event{};
    event.response_type = XCB_SELECTION_NOTIFY;
    event.time = request.time;
    event.requestor = request.requestor;
    event.selection = request.selection;
    event.target = request.target;
    event.property = property;
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(connection);
}

// Waits until the requestor has deleted its property, which asks for the next piece. False when it
// does not within a while (it has gone, or given up).
bool pieceTaken(const xcb_selection_request_event_t &request) {
    return waitFor(std::chrono::seconds(20), [&](const xcb_generic_event_t &event) {
               if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
                   return false;
               }
               const auto &change = reinterpret_cast<const xcb_property_notify_event_t &>(event);
               return change.window == request.requestor && change.atom == request.property &&
                      change.state == XCB_PROPERTY_DELETE;
           }) != nullptr;
}

// Sends pieces by INCR: announced as the size, then each piece that next gives, until it gives
// none; then the empty piece that ends the text.
template <typename Next>
void sendIncrementally(const xcb_selection_request_event_t &request, std::uint32_t announced,
                       Next next) {
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, request.requestor, XCB_CW_EVENT_MASK, &events);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                        atom("INCR"), 32, 1, &announced);
    notify(request, request.property);
    std::string piece;
    for (;;) {
        if (!pieceTaken(request)) {
            return;
        }
        const bool more = next(piece);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                            request.target, 8, more ? static_cast<std::uint32_t>(piece.size()) : 0,
                            piece.data());
        xcb_flush(connection);
        if (!more) {
            return;
        }
    }
}

void sendWhole(const xcb_selection_request_event_t &request, const std::string &text) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                        request.target, 8, static_cast<std::uint32_t>(text.size()), text.data());
    notify(request, request.property);
}

std::string hex(const std::string &bytes) {
    std::string out;
    char digits[4];
    for (const unsigned char byte : bytes) {
        std::snprintf(digits, sizeof digits, "%s%02x", out.empty() ? "" : " ", byte);
        out += digits;
    }
    return out;
}

// Asks the owner of PRIMARY (the program) for its text, on a window of this program's own.
std::string askPrimary() {
    const xcb_atom_t property = atom("HOSTILE_OWNER_PRIMARY");
    xcb_convert_selection(connection, window, XCB_ATOM_PRIMARY, atom("UTF8_STRING"), property,
                          XCB_CURRENT_TIME);
    xcb_flush(connection);
    const auto notified = waitFor(std::chrono::seconds(30), [](const xcb_generic_event_t &event) {
        return (event.response_type & 0x7f) == XCB_SELECTION_NOTIFY;
    });
    if (!notified) {
        return "(no answer)";
    }
    const Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 20),
        nullptr));
    if (!reply) {
        return "(no property)";
    }
    return std::string(static_cast<const char *>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

void sendClientMessage(xcb_window_t to, const char *type, std::uint32_t d1, std::uint32_t d2,
                       std::uint32_t d3, std::uint32_t d4) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = to;
    event.type = atom(type);
    event.data.data32[0] = window;
    event.data.data32[1] = d1;
    event.data.data32[2] = d2;
    event.data.data32[3] = d3;
    event.data.data32[4] = d4;
    xcb_send_event(connection, 0, to, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(connection);
}

// The XDND exchange of a drag that ends on target: it enters offering UTF8_STRING, moves to x,y
// proposing action until the target accepts, and drops there; the target then asks for
// XdndSelection.
void drop(xcb_window_t target, int x, int y, xcb_timestamp_t time, xcb_atom_t action) {
    constexpr std::uint32_t kVersion = 5;
    sendClientMessage(target, "XdndEnter", kVersion << 24, offeredTypes[0], offeredTypes[1],
                      offeredTypes[2]);
    const xcb_atom_t status = atom("XdndStatus");
    for (int attempt = 0; attempt < 50; ++attempt) {
        sendClientMessage(target, "XdndPosition", 0,
                          (static_cast<std::uint32_t>(x) << 16) | static_cast<std::uint32_t>(y),
                          time, action);
        const auto answered =
            waitFor(std::chrono::milliseconds(200), [&](const xcb_generic_event_t &event) {
                return (event.response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
                       reinterpret_cast<const xcb_client_message_event_t &>(event).type == status;
            });
        if (answered &&
            (reinterpret_cast<const xcb_client_message_event_t &>(*answered).data.data32[1] & 1) !=
                0) {
            sendClientMessage(target, "XdndDrop", 0, time, 0, 0);
            return;
        }
    }
    quit("the target did not accept the drag");
}

} // namespace

int main(int argc, char **argv) {
    std::vector<std::string> served{"UTF8_STRING", "text/plain;charset=utf-8"};
    std::string targetsAnswer = "at-once";
    bool takeSelection = true;
    while (argc > 1 && std::strncmp(argv[1], "--", 2) == 0) {
        const std::string option = argv[1];
        if (option.rfind("--serve=", 0) == 0) {
            served.clear();
            std::size_t from = 8;
            for (std::size_t comma; (comma = option.find(',', from)) != std::string::npos;
                 from = comma + 1) {
                served.push_back(option.substr(from, comma - from));
            }
            served.push_back(option.substr(from));
        } else if (option.rfind("--targets=", 0) == 0) {
            targetsAnswer = option.substr(10);
        } else if (option == "--no-owner") {
            takeSelection = false;
        } else {
            quit("unknown option");
        }
        ++argv;
        --argc;
    }
    if (argc < 3) {
        quit("usage: hostile_owner [OPTIONS] SELECTION MODE [ARGUMENTS...]");
    }
    const std::string mode = argv[2];
    const std::vector<std::string> arguments(argv + 3, argv + argc);
    const auto argument = [&](std::size_t index) {
        if (index >= arguments.size()) {
            quit("too few arguments for the mode");
        }
        return arguments[index];
    };

    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        quit("cannot open the display");
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    window = xcb_generate_id(connection);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    // XdndSelection@WINDOW,X,Y: also drags the text onto WINDOW and drops it at the root
    // coordinates X,Y.
    std::string selectionName = argv[1];
    xcb_window_t dropTarget = XCB_WINDOW_NONE;
    int dropX = 0;
    int dropY = 0;
    xcb_atom_t dropAction = XCB_ATOM_NONE;
    if (const std::size_t at = selectionName.find('@'); at != std::string::npos) {
        unsigned long target = 0;
        char move[5] = "";
        if (std::sscanf(selectionName.c_str() + at + 1, "%lu,%d,%d,%4s", &target, &dropX, &dropY,
                        move) < 3) {
            quit("a drop needs WINDOW,X,Y");
        }
        dropAction = atom(std::strcmp(move, "move") == 0 ? "XdndActionMove" : "XdndActionCopy");
        dropTarget = static_cast<xcb_window_t>(target);
        selectionName.resize(at);
    }
    selection = atom(selectionName.c_str());
    for (std::size_t i = 0; i < served.size() && i < 3; ++i) {
        offeredTypes[i] = atom(served[i].c_str());
    }
    xdndFinished = atom("XdndFinished");
    // The time of a property change, to own the selection from.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                        8, 0, nullptr);
    const auto stamped = waitFor(std::chrono::seconds(10), [](const xcb_generic_event_t &event) {
        return (event.response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
    });
    if (!stamped) {
        quit("no time from the server");
    }
    const xcb_timestamp_t time =
        reinterpret_cast<const xcb_property_notify_event_t &>(*stamped).time;
    if (takeSelection) {
        xcb_set_selection_owner(connection, window, selection, time);
        const Owned<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, selection), nullptr));
        if (!owner || owner->owner != window) {
            quit("could not take the selection");
        }
    }
    std::printf("ready\n");
    std::fflush(stdout);
    if (dropTarget != XCB_WINDOW_NONE) {
        drop(dropTarget, dropX, dropY, time, dropAction);
    }

    const xcb_atom_t targets = atom("TARGETS");
    std::vector<xcb_atom_t> servedAtoms;
    for (const std::string &name : served) {
        servedAtoms.push_back(atom(name.c_str()));
    }
    constexpr std::size_t kMiB = 1u << 20;
    for (;;) {
        const auto requested = waitFor(std::chrono::hours(1), [](const xcb_generic_event_t &e) {
            return (e.response_type & 0x7f) == XCB_SELECTION_REQUEST;
        });
        if (!requested) {
            continue;
        }
        const auto request = reinterpret_cast<const xcb_selection_request_event_t &>(*requested);
        if (request.target == targets) {
            if (targetsAnswer == "silent") {
                continue;
            }
            // The first target alone, the X convention (UTF8_STRING), although it answers to the
            // others too; with "many", atoms that name nothing follow; with "all", every one.
            std::vector<xcb_atom_t> offered{targets, servedAtoms.front()};
            if (targetsAnswer == "all") {
                // As Qt lists them: what it serves, then TARGETS.
                offered.assign(servedAtoms.begin(), servedAtoms.end());
                offered.push_back(targets);
            }
            if (targetsAnswer == "many") {
                for (xcb_atom_t fake = 100000; fake < 200000; ++fake) {
                    offered.push_back(fake);
                }
            }
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor,
                                request.property, XCB_ATOM_ATOM, 32,
                                static_cast<std::uint32_t>(offered.size()), offered.data());
            notify(request, request.property);
            continue;
        }
        std::printf("target %s\n", atomName(request.target).c_str());
        std::fflush(stdout);
        if (std::find(servedAtoms.begin(), servedAtoms.end(), request.target) ==
            servedAtoms.end()) {
            notify(request, XCB_ATOM_NONE);
            continue;
        }
        std::printf("asked\n");
        std::fflush(stdout);
        if (mode == "trickle") {
            const std::chrono::milliseconds delay(std::stoi(argument(0)));
            const std::string text = argument(1);
            std::size_t sent = 0;
            sendIncrementally(request, static_cast<std::uint32_t>(text.size()),
                              [&](std::string &piece) {
                                  if (sent == text.size()) {
                                      return false;
                                  }
                                  std::this_thread::sleep_for(delay);
                                  piece.assign(1, text[sent++]);
                                  std::printf("piece %zu\n", sent);
                                  std::fflush(stdout);
                                  return true;
                              });
        } else if (mode == "endless") {
            const std::string mebibyte(kMiB, 'x');
            sendIncrementally(request, kMiB, [&](std::string &piece) {
                piece = mebibyte;
                return true;
            });
        } else if (mode == "oversend") {
            const auto announced = static_cast<std::uint32_t>(std::stoul(argument(0)));
            std::size_t left = std::stoull(argument(1));
            sendIncrementally(request, announced, [&](std::string &piece) {
                const std::size_t size = left < kMiB ? left : kMiB;
                piece.assign(size, 'y');
                left -= size;
                return size > 0;
            });
        } else if (mode == "single") {
            const xcb_atom_t type = atom(argument(0).c_str());
            std::size_t left = std::stoull(argument(1));
            // Each piece as large as one request may be: the server copies the whole property
            // for every piece appended, and many small ones would make the answer itself take
            // seconds.
            const std::size_t largest =
                std::size_t{xcb_get_maximum_request_length(connection)} * 4 - 64;
            std::string piece(largest < kMiB ? largest : largest / kMiB * kMiB, 'z');
            const std::string shape = arguments.size() > 2 ? arguments[2] : "";
            const bool newlines = shape == "newlines";
            for (std::size_t at = newlines ? 0 : 99; shape != "one-line" && at < piece.size();
                 at += newlines ? 1 : 100) {
                piece[at] = '\n';
            }
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor,
                                request.property, type, 8, 0, nullptr);
            while (left > 0) {
                const std::size_t size = left < piece.size() ? left : piece.size();
                xcb_change_property(connection, XCB_PROP_MODE_APPEND, request.requestor,
                                    request.property, type, 8, static_cast<std::uint32_t>(size),
                                    piece.data());
                left -= size;
            }
            notify(request, request.property);
        } else if (mode == "primary-first") {
            const Clock::time_point asked = Clock::now();
            const std::string primary = askPrimary();
            const auto took =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
            std::printf("primary %lld %s\n", static_cast<long long>(took.count()),
                        hex(primary).c_str());
            std::fflush(stdout);
            sendWhole(request, argument(0));
        } else if (mode == "text") {
            sendWhole(request, argument(0));
        } else if (mode == "gate") {
            for (int look = 0; look < 1200 && ::access(argument(0).c_str(), F_OK) != 0; ++look) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            sendWhole(request, argument(1));
            std::printf("sent\n");
            std::fflush(stdout);
        } else if (mode == "silent") {
            continue;
        } else {
            quit("unknown mode");
        }
    }
}
