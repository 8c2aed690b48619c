// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11_selection_read.h"

#include "other_programs/x11_offered_text.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>

#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <utility>

// Xlib's macros (None, Status, Bool …) would clash with names elsewhere; this file uses none of
// them.
#include <X11/Xlib.h>

namespace {

// The name of the display the toolkit opened (as given with -display, or else $DISPLAY), as Xlib
// reports it, for a connection of the read's own to the same display; empty when the toolkit is
// not on an X display.
QByteArray toolkitX11DisplayName() {
    const auto *x11 = qGuiApp != nullptr
                          ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                          : nullptr;
    if (x11 == nullptr || x11->display() == nullptr) {
        return QByteArray();
    }
    return QByteArray(XDisplayString(x11->display()));
}

} // namespace

X11SelectionRead::X11SelectionRead(X11Selection selection, std::uint32_t time, QObject *context,
                                   Done done, qsizetype sizeLimit) {
    const OfferedText unreadable{QString(), TextRefusal::Broken};
    int descriptors[2] = {-1, -1};
    if (::pipe2(descriptors, O_CLOEXEC) != 0) {
        deliverLater(context, alive_, std::move(done), unreadable);
        return;
    }
    cancelRead_ = descriptors[0];
    cancelWrite_ = descriptors[1];
    X11ReadRequest request;
    request.display = toolkitX11DisplayName();
    request.selection = selection;
    request.time = time;
    request.sizeLimit = sizeLimit;
    request.deadline = std::chrono::steady_clock::now() + kTextTimeLimit;
    try {
        thread_ = std::thread([request = std::move(request), cancel = cancelRead_, context,
                               alive = alive_, done, unreadable]() mutable {
            OfferedText offered;
            try {
                offered = offeredTextOf(readX11Selection(request, cancel), request.selection);
            } catch (...) {
                // Out of memory for the text, most likely: nothing is kept of it.
                offered = unreadable;
            }
            deliverLater(context, std::move(alive), std::move(done), std::move(offered));
        });
    } catch (const std::system_error &) {
        deliverLater(context, alive_, std::move(done), unreadable);
    }
}

X11SelectionRead::~X11SelectionRead() {
    *alive_ = false;
    if (thread_.joinable()) {
        const char stop = 0;
        [[maybe_unused]] const ssize_t written = ::write(cancelWrite_, &stop, 1);
        thread_.join();
    }
    for (const int descriptor : {cancelRead_, cancelWrite_}) {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
}

void X11SelectionRead::deliverLater(QObject *context, std::shared_ptr<bool> alive, Done done,
                                    OfferedText offered) {
    QMetaObject::invokeMethod(
        context,
        [alive = std::move(alive), done = std::move(done), offered = std::move(offered)] {
            if (*alive) {
                done(offered);
            }
        },
        Qt::QueuedConnection);
}
