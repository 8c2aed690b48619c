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

// The text the source offers: its UTF-8 bytes decoded with every character kept, a leading
// U+FEFF and U+0000 anywhere included, and bytes that are not UTF-8 as U+FFFD. The bytes are those
// of text/plain;charset=utf-8, or else, where the source is another X program's clipboard or
// primary selection, the UTF8_STRING its owner gives (read from the owner, which costs a round trip
// to it). Any other source, such as the program's own copy, gives QMimeData::text(), which keeps
// every UTF-16 code unit. Empty when it offers no text.
QString offeredText(const QMimeData &source);

// Whether the source offers text, in a form that offeredText reads; its text may still be empty.
// Cheap: it reads no data.
bool offersText(const QMimeData &source);
