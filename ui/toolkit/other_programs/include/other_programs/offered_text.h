// SPDX-License-Identifier: GPL-3.0-or-later
// The text that a source at hand offers (the clipboard, a drop), every character of it, within
// the bounds on a text from another program (text_bounds.h, paste_cost.h).
//
// QMimeData::text() is not exact for text from other programs: Qt decodes UTF-8 in a way that
// drops a leading U+FEFF, and a program that offers only text/plain;charset=utf-8 has no text for
// it at all. A ciphertext can start with U+FEFF, and one character lost scrambles its decoding.
// Another X program's selection is read from its owner instead (x11_offered_text.h).
#pragma once

#include "other_programs/text_refusal.h"

#include <QString>
#include <QStringView>

#include <optional>

class QMimeData;

struct OfferedText {
    // The text to insert; empty when there is none or when it is refused.
    QString text;
    std::optional<TextRefusal> refusal;
};

// Whether the area takes a text of this shape, from another program or made from its own: what
// holding it costs and its longest line are within the limits (paste_cost.h), a line allowed to
// be longer by lineAllowance units (0 or more).
bool withinLimits(QStringView text, qsizetype lineAllowance = 0);

// The text, unless the area does not take it (withinLimits): then nothing, refused with
// TooManyLines.
OfferedText withinCost(QString text);

// The text a source at hand offers, with every character kept: the program's own copy and drag
// (exact_text_mime_data.h) give their text as it was, every UTF-16 code unit of it; any other
// source gives its text/plain;charset=utf-8 decoded (exact_utf8.h), asked for whether or not its
// formats list it, or else QMimeData::text(). Empty when it offers no text. Refused when it is
// larger than the size limit (kTextSizeLimit) or would cost too much to hold (withinCost); the
// toolkit has read the whole of it by then.
OfferedText takeOfferedText(const QMimeData &source);

// Whether the source offers text, in a form that takeOfferedText reads; its text may still be
// empty. Reads no data.
bool offersText(const QMimeData &source);
