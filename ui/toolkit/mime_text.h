// SPDX-License-Identifier: GPL-3.0-or-later
// The text that a clipboard or a drop offers, every character of it.
//
// QMimeData::text() is not exact for text from other programs under X11: Qt's X11 layer drops a
// trailing U+0000 of UTF8_STRING (some programs end their text with one) and decodes the bytes in
// a way that drops a leading U+FEFF, and a program that offers only text/plain;charset=utf-8 has
// no text for it at all. A ciphertext can start with U+FEFF or end with U+0000, and one character
// lost scrambles its decoding.
#pragma once

#include <QString>

class QMimeData;

// The text the source offers: its UTF-8 bytes (text/plain;charset=utf-8, else the X11 target
// UTF8_STRING) decoded with every character kept, a leading U+FEFF and U+0000 anywhere included;
// bytes that are not UTF-8 become U+FFFD. A source with neither, such as the program's own copy,
// gives QMimeData::text(), which keeps every UTF-16 code unit. Empty when it offers no text.
QString offeredText(const QMimeData &source);

// Whether the source offers a non-empty text, as offeredText gives it.
bool offersText(const QMimeData &source);
