// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11_display.h"

#include <QGuiApplication>

// Xlib's macros (None, Status, Bool …) would clash with names elsewhere; this file uses none of
// them.
#include <X11/Xlib.h>

QByteArray toolkitX11DisplayName() {
    const auto *app = qGuiApp;
    if (app == nullptr) {
        return QByteArray();
    }
    const auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->display() == nullptr) {
        return QByteArray();
    }
    return QByteArray(XDisplayString(x11->display()));
}
