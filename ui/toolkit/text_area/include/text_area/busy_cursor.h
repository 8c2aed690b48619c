// SPDX-License-Identifier: GPL-3.0-or-later
// BusyCursor: the pointer shows the busy cursor for the object's lifetime, while the text area's
// text is computed or goes in: on some million characters that takes a noticeable part of a
// second or more, in which the window does not answer. Constructed with false, it does nothing.
#pragma once

#include <QCursor>
#include <QGuiApplication>

class BusyCursor {
public:
    explicit BusyCursor(bool busy = true)
        : busy_(busy) {
        if (busy_) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        }
    }
    ~BusyCursor() {
        if (busy_) {
            QGuiApplication::restoreOverrideCursor();
        }
    }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    const bool busy_;
};
