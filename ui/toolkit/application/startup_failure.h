// SPDX-License-Identifier: GPL-3.0-or-later
// What the program says when the toolkit's platform cannot start.
#pragma once

#include <QtGlobal>

// From the moment it is made, holds the toolkit's messages back: where the platform cannot start,
// Qt ends the process with a fatal message after a few warnings that mean little to a user, and
// instead one line in Spanish is printed and the process ends with status 1. Where there is no
// display, the line says so and gives the command that runs this very program under a virtual
// display from the current folder; otherwise it says that the platform could not start, with Qt's
// own reason. release() passes the messages held so far on and stops holding them; so does the
// destructor. Only one may exist at a time.
class StartupFailureMessage {
public:
    StartupFailureMessage();
    ~StartupFailureMessage();
    StartupFailureMessage(const StartupFailureMessage &) = delete;
    StartupFailureMessage &operator=(const StartupFailureMessage &) = delete;

    void release();

private:
    QtMessageHandler previous_;
    bool holding_ = true;
};
