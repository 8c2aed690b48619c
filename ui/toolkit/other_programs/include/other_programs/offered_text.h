// SPDX-License-Identifier: GPL-3.0-or-later
// The text that a clipboard or a drop offers, every character of it, within the reader's bounds.
//
// QMimeData::text() is not exact for text from other programs under X11: Qt's X11 layer drops a
// trailing U+0000 of UTF8_STRING (some programs end their text with one) and decodes the bytes in
// a way that drops a leading U+FEFF, and a program that offers only text/plain;charset=utf-8 has
// no text for it at all. A ciphertext can start with U+FEFF or end with U+0000, and one character
// lost scrambles its decoding.
#pragma once

#include "other_programs/text_refusal.h"
#include "other_programs/x11_selection.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

class QMimeData;

struct OfferedText {
    // The text to insert; empty when there is none or when it is refused.
    QString text;
    std::optional<TextRefusal> refusal;
};

// The text, unless holding it would cost more than the area takes (paste_cost.h): then nothing,
// refused with TooManyLines.
OfferedText withinCost(QString text);

// Which of another X program's selections the source is: Qt's data for the clipboard or the
// primary selection while another program owns it. None for this program's own selections, for
// every other source, and off X11. Asks the owner nothing.
std::optional<X11Selection> otherProgramsX11Selection(const QMimeData &source);

// What a read of another X program's selection (x11_selection.h) brings: its text, decoded by
// decodeUtf8Exactly or from Latin-1; nothing when nobody owns the selection or the read was
// cancelled; and a refusal when the owner did not deliver the whole text within the time limit,
// when it is larger than the size limit or would cost more to hold (withinCost), when it is
// empty, when the owner went away before the end, or when the owner answered wrongly, offered no
// text form that is read or could not be reached.
OfferedText offeredTextOf(const X11Text &read);

// The text a source at hand offers, with every character kept: the program's own copy and drag
// (exactTextMimeData) give their text as it was, every UTF-16 code unit of it; any other source
// gives its text/plain;charset=utf-8 decoded, or else QMimeData::text(). Empty when it offers no
// text. Refused when it is larger than the size limit (32 MiB of UTF-8, or as many UTF-16 code
// units where only text() has it) or would cost too much to hold (withinCost); the toolkit has
// read the whole of it by then. Not for another X program's selection (otherProgramsX11Selection),
// which is read from its owner.
OfferedText takeOfferedText(const QMimeData &source);

// Whether the source offers text, in a form that takeOfferedText reads; its text may still be
// empty. Reads no data.
bool offersText(const QMimeData &source);

// UTF-8 decoded with every character kept: a leading U+FEFF and U+0000 anywhere included, each
// byte that cannot start or continue a character as one U+FFFD, and a last character cut short as
// one U+FFFD.
QString decodeUtf8Exactly(QByteArrayView bytes);

// The program's own mime data for a text: its text for this program, exactly, and the same as
// UTF-8 under text/plain;charset=utf-8 (and, by the toolkit, as UTF8_STRING) for other programs
// and for the toolkit's drags. The caller owns it.
QMimeData *exactTextMimeData(const QString &text);
