// SPDX-License-Identifier: GPL-3.0-or-later
// What keeps a session free of the program's files while the toolkit starts.
#pragma once

#include <QString>

// To be called before the application is made. Without a D-Bus session bus in its environment,
// libdbus would start one for the display the first time Qt asks for the bus (for accessibility,
// among others): dbus-launch --autolaunch runs a dbus-daemon that outlives the program and writes
// ~/.dbus/session-bus/ and $XDG_RUNTIME_DIR/dbus-1/. A bus that is already there is used as
// before; where there is none, the program runs without one.
void keepToAnExistingSessionBus();

// The folder Qt takes as its runtime folder (XDG_RUNTIME_DIR, or without it runtime-<user> in the
// temporary folder) if it does not exist yet, else an empty string. Starting the platform, Qt
// makes that folder to look for a file in it, and the program keeps nothing there: the caller
// removes it again once the application is made, with QDir::rmdir, which leaves it if anything has
// been put in it since.
QString missingRuntimeFolder();
