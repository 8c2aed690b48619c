// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a start as the start benchmark times it: the window's first paint. The process that
// started this one (ui_bench) gives a pipe's writing end as ULBERA_FIRST_PAINT_FD; once the
// window has painted its first frame, one byte goes down it and the process ends at once, so that
// neither its teardown nor the event loop's idling is timed.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdlib>
#include <unistd.h>

namespace first_paint {

class Reporter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            // The window's paint event comes before its children's in the same frame, and the
            // frame is whole once control is back in the event loop. Posted ahead of whatever
            // else waits there (work the program put off until after its first frame, say), the
            // report comes first.
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return QObject::eventFilter(watched, event);
    }

    void customEvent(QEvent *) override {
        const int fd = qEnvironmentVariableIntValue("ULBERA_FIRST_PAINT_FD");
        const char done = 1;
        std::_Exit(fd > 0 && ::write(fd, &done, 1) == 1 ? 0 : 1);
    }

private:
    bool reported_ = false;
};

// Reports the window's first paint as above.
inline void reportOn(QWidget &window) {
    window.installEventFilter(new Reporter(&window));
}

} // namespace first_paint
