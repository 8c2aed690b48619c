// SPDX-License-Identifier: GPL-3.0-or-later
// The text that a clipboard or a drop offers, every character of it, within the reader's bounds.
//
// QMimeData::text() is not exact for text from other programs under X11: Qt's X11 layer drops a
// trailing U+0000 of UTF8_STRING (some programs end their text with one) and decodes the bytes in
// a way that drops a leading U+FEFF, and a program that offers only text/plain;charset=utf-8 has
// no text for it at all. A ciphertext can start with U+FEFF or end with U+0000, and one character
// lost scrambles its decoding.
#pragma once

#include "toolkit/text_refusal.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

class QMimeData;

struct OfferedText {
    // The text to insert; empty when there is none or when it is refused.
    QString text;
    std::optional<TextRefusal> refusal;
};

// The text the source offers, with every character kept:
// - The program's own copy and drag (exactTextMimeData) give their text as it was, every UTF-16
//   code unit of it.
// - Another X program's clipboard, primary selection or drop is read from its owner (see
//   x11_selection.h, which bounds the time and the size): its UTF8_STRING or, where it offers
//   only that, its text/plain;charset=utf-8, decoded by decodeUtf8Exactly. It is refused when the
//   owner does not deliver it within the time limit, when it is larger than the size limit and
//   when the owner answers wrongly, and it is empty when a read is already under way (a drop
//   delivered while the program waits for a paste). Only where the owner answers that it offers
//   no UTF-8 text (a Latin-1-only program, say) does it fall back to QMimeData::text().
// - Any other source gives its text/plain;charset=utf-8 decoded, or else QMimeData::text().
// Empty when it offers no text.
OfferedText takeOfferedText(const QMimeData &source);

// Whether the source offers text, in a form that takeOfferedText reads; its text may still be
// empty. Reads no data. Also starts watching the X display for drops (watchX11Drops), which a
// drop's text needs: a drop is always preceded by this question.
bool offersText(const QMimeData &source);

// UTF-8 decoded with every character kept: a leading U+FEFF and U+0000 anywhere included, each
// byte that cannot start or continue a character as one U+FFFD, and a last character cut short as
// one U+FFFD.
QString decodeUtf8Exactly(QByteArrayView bytes);

// The program's own mime data for a text: its text for this program, exactly, and the same as
// UTF-8 under text/plain;charset=utf-8 (and, by the toolkit, as UTF8_STRING) for other programs
// and for the toolkit's drags. The caller owns it.
QMimeData *exactTextMimeData(const QString &text);
