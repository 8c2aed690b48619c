// SPDX-License-Identifier: GPL-3.0-or-later
// The X display the toolkit runs on, for a connection of the program's own to the same display.
#pragma once

#include <QByteArray>

// The name of the display the toolkit opened (as given with -display, or else $DISPLAY), as Xlib
// reports it; empty when the toolkit is not on an X display.
QByteArray toolkitX11DisplayName();
