// SPDX-License-Identifier: GPL-3.0-or-later
// What keeps Qt's image format plugins out of a window's start.
#pragma once

// To be called once the application is made, before any widget. Makes the application's style
// the one it would have had (the desktop's, or the one -style or QT_STYLE_OVERRIDE names) in all
// but one thing: the icon of the extension button that every menu bar and tool bar builds, and
// shows only when its items do not fit, is read from its file when it is first asked for rather
// than when the bar is built. Reading a PNG through QImageReader loads every image format plugin
// first (gif, ico and jpeg on Debian, each with its library), which would otherwise hold up the
// first frame of any window with a menu bar.
void deferExtensionButtonIcons();
