// SPDX-License-Identifier: GPL-3.0-or-later
// Reading an X selection's UTF-8 text from its owner, byte for byte.
//
// Qt's X11 layer gives UTF8_STRING only decoded, with a trailing U+0000 and a leading U+FEFF
// dropped on the way. This asks the owner itself, on a connection of its own, so that Qt's event
// handling never sees the exchange.
#pragma once

#include <QByteArray>

#include <optional>

enum class X11Selection { Clipboard, Primary };

// The bytes the selection's owner gives as UTF8_STRING, large transfers (INCR) included. Nothing
// when there is no X display, no owner, the owner refuses UTF8_STRING or does not answer within a
// few seconds. Blocks while it waits; call it from the thread that runs the window's events.
std::optional<QByteArray> readX11Utf8Selection(X11Selection selection);
