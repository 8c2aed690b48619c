// SPDX-License-Identifier: GPL-3.0-or-later
// How the text area tells the key presses it handles itself from those it leaves to Qt.
#pragma once

class QKeyEvent;

// Ctrl+Y, Ctrl+Shift+Z (the keypad's too) and the platform's own redo keys: desktops differ on
// redo, and Qt binds only one of the two for a platform (on X11 only Ctrl+Shift+Z).
bool isRedoKey(const QKeyEvent *event);

// Whether QPlainTextEdit inserts the event's text as typed text, by the rule of Qt's
// QInputControl::isAcceptableInput: a format character always; otherwise not with Ctrl or
// Ctrl+Shift, and only printable text, private use, a tab or a whole surrogate pair.
bool qtTypesText(const QKeyEvent *event);
