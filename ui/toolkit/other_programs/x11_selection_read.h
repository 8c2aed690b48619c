// SPDX-License-Identifier: GPL-3.0-or-later
// One read of another X program's selection, on a thread of its own, so that the window goes on
// with its events while the text is on its way.
//
// The read starts when the object is made and keeps the bounds of readX11Selection
// (x11_selection.h: 3 s, 32 MiB). Its outcome, the text decoded or why it was refused, is handed to
// done once, on the thread of the given context object, through its event loop; never if the
// context or this object is deleted first. Deleting this object cancels the read at once; done may
// delete it.
#pragma once

#include "other_programs/offered_text.h"
#include "other_programs/x11_selection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

class QObject;

class X11SelectionRead {
public:
    using Done = std::function<void(const OfferedText &offered)>;

    // time is the drop's, for X11Selection::Drop; a text larger than sizeLimit bytes is refused.
    X11SelectionRead(X11Selection selection, std::uint32_t time, QObject *context, Done done,
                     qsizetype sizeLimit = kTextSizeLimit);
    ~X11SelectionRead();
    X11SelectionRead(const X11SelectionRead &) = delete;
    X11SelectionRead &operator=(const X11SelectionRead &) = delete;

private:
    // Hands offered to done through the context's event loop, while this object lives.
    static void deliverLater(QObject *context, std::shared_ptr<bool> alive, Done done,
                             OfferedText offered);

    // False once this object is deleted; read only on the context's thread.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // The pipe the thread is cancelled through: written to once.
    int cancelRead_ = -1;
    int cancelWrite_ = -1;
    std::thread thread_;
};
