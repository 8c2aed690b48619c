// SPDX-License-Identifier: GPL-3.0-or-later
#include "other_programs/x11_drops.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace {

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

class DropInterceptor final : public QAbstractNativeEventFilter {
public:
    explicit DropInterceptor(xcb_connection_t *connection)
        : connection_(connection)
        , position_(internAtom(connection, "XdndPosition"))
        , drop_(internAtom(connection, "XdndDrop"))
        , leave_(internAtom(connection, "XdndLeave"))
        , finished_(internAtom(connection, "XdndFinished"))
        , copy_(internAtom(connection, "XdndActionCopy"))
        , move_(internAtom(connection, "XdndActionMove"))
        , selection_(internAtom(connection, "XdndSelection"))
        , delete_(internAtom(connection, "DELETE"))
        , deleteProperty_(internAtom(connection, "ULBERA_DROP_DELETE")) {
        const xcb_setup_t *setup = xcb_get_setup(connection);
        idBase_ = setup->resource_id_base;
        idMask_ = setup->resource_id_mask;
        // A window of its own for the answers to its DELETE requests, which the toolkit's
        // windows would be handed otherwise.
        requestor_ = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, requestor_,
                          xcb_setup_roots_iterator(setup).data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    }

    void add(QWidget *widget, X11DropTaker taker) {
        takers_.emplace_back(widget, std::move(taker));
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        auto *event = static_cast<xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
            return false;
        }
        auto *client = reinterpret_cast<xcb_client_message_event_t *>(event);
        if (client->format != 32) {
            return false;
        }
        if (client->type == position_) {
            // Where the drag is, in root coordinates, and what it proposes: the drop that follows
            // is dropped there.
            last_ = {client->data.data32[0], client->data.data32[2], client->data.data32[4]};
        } else if (client->type == drop_) {
            takeDrop(*client);
        }
        return false;
    }

private:
    struct Position {
        xcb_window_t source = XCB_WINDOW_NONE;
        std::uint32_t rootXY = 0;
        xcb_atom_t action = XCB_ATOM_NONE;
    };

    // The taker of the innermost widget at the position that has one.
    const X11DropTaker *takerAt(QPoint global) {
        takers_.erase(std::remove_if(takers_.begin(), takers_.end(),
                                     [](const auto &entry) { return entry.first.isNull(); }),
                      takers_.end());
        for (QWidget *widget = QApplication::widgetAt(global); widget != nullptr;
             widget = widget->parentWidget()) {
            for (const auto &[owner, taker] : takers_) {
                if (owner == widget) {
                    return &taker;
                }
            }
        }
        return nullptr;
    }

    void takeDrop(xcb_client_message_event_t &drop) {
        const xcb_window_t source = drop.data.data32[0];
        // A drag of this program's own is exact through the toolkit.
        if ((source & ~idMask_) == idBase_ || source != last_.source) {
            return;
        }
        const QWindow *target = nullptr;
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->handle() != nullptr && window->winId() == drop.window) {
                target = window;
            }
        }
        if (target == nullptr) {
            return;
        }
        // X gives the root position in the screen's device pixels.
        const qreal ratio = target->devicePixelRatio();
        const QPoint global(qRound((last_.rootXY >> 16) / ratio),
                            qRound((last_.rootXY & 0xffff) / ratio));
        const X11DropTaker *taker = takerAt(global);
        if (taker == nullptr) {
            return;
        }
        const xcb_window_t window = drop.window;
        const xcb_atom_t action = last_.action == move_ ? move_ : copy_;
        xcb_connection_t *connection = connection_;
        const xcb_atom_t finished = finished_;
        const std::uint32_t time = drop.data.data32[2];
        const xcb_window_t requestor = requestor_;
        const xcb_atom_t selection = selection_;
        const xcb_atom_t deleteTarget = delete_;
        const xcb_atom_t deleteProperty = deleteProperty_;
        const bool taken = (*taker)(global, time, [=](bool textTaken) {
            if (textTaken && action == move_) {
                // A Move's text is in: the source is asked to delete it (the ICCCM's DELETE
                // target, as XDND targets ask). A GTK source deletes only when asked so; a Qt
                // source refuses the request and deletes on the answer that follows. The source
                // handles the request before the answer, which comes after it on this connection;
                // its reply, to a window of this program's own, is not waited for.
                xcb_delete_property(connection, requestor, deleteProperty);
                xcb_convert_selection(connection, requestor, selection, deleteTarget,
                                      deleteProperty, time);
            }
            xcb_client_message_event_t answer{};
            answer.response_type = XCB_CLIENT_MESSAGE;
            answer.format = 32;
            answer.window = source;
            answer.type = finished;
            answer.data.data32[0] = window;
            answer.data.data32[1] = textTaken ? 1 : 0;
            answer.data.data32[2] = textTaken ? action : xcb_atom_t{XCB_ATOM_NONE};
            // The source may have gone meanwhile: the error that would bring is dropped.
            xcb_discard_reply(connection,
                              xcb_send_event_checked(connection, 0, source, XCB_EVENT_MASK_NO_EVENT,
                                                     reinterpret_cast<const char *>(&answer))
                                  .sequence);
            xcb_flush(connection);
        });
        if (taken) {
            turnIntoLeave(drop);
            last_ = {};
        }
    }

    // The one place the program changes an event on its way into Qt. The toolkit sees the drag
    // leave instead of the drop: it takes down its drop indicator, tells the widget the drag has
    // left and forgets the drag, and sends the source no answer of its own. Qt hands a native
    // event filter the XCB event before its X11 layer handles it, and then handles the event as
    // the filter left it, which its documentation does not promise; the drop tests
    // (hostile_paste.drop_move_refused and .drop_move_taken) fail if a release stops doing so:
    // Qt's own answer would reach the source before the program's.
    void turnIntoLeave(xcb_client_message_event_t &drop) const { drop.type = leave_; }

    xcb_connection_t *connection_;
    xcb_atom_t position_;
    xcb_atom_t drop_;
    xcb_atom_t leave_;
    xcb_atom_t finished_;
    xcb_atom_t copy_;
    xcb_atom_t move_;
    xcb_atom_t selection_;
    xcb_atom_t delete_;
    xcb_atom_t deleteProperty_;
    xcb_window_t requestor_ = XCB_WINDOW_NONE;
    std::uint32_t idBase_ = 0;
    std::uint32_t idMask_ = 0;
    Position last_;
    std::vector<std::pair<QPointer<QWidget>, X11DropTaker>> takers_;
};

} // namespace

void takeX11DropsOn(QWidget *widget, X11DropTaker taker) {
    static std::unique_ptr<DropInterceptor> interceptor;
    if (!interceptor) {
        const auto *x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (x11 == nullptr || x11->connection() == nullptr) {
            return;
        }
        // Lives as long as the program: the application keeps a pointer to it.
        interceptor = std::make_unique<DropInterceptor>(x11->connection());
        qGuiApp->installNativeEventFilter(interceptor.get());
    }
    interceptor->add(widget, std::move(taker));
}
