// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own mime data for a text, for its copy, cut and drag.
//
// QMimeData::text() prefers text/plain;charset=utf-8 when there is such data and decodes it
// dropping a leading U+FEFF, and UTF-8 loses lone surrogates: the program's own data gives its
// text itself, every UTF-16 code unit of it.
#pragma once

#include <QString>

class QMimeData;

// Its text for this program, exactly, and the same as UTF-8 under text/plain and
// text/plain;charset=utf-8 (and, by the toolkit, as UTF8_STRING) for other programs and for the
// toolkit's drags. Under X11 it has text/plain alone, which Qt offers as UTF8_STRING: a GTK program
// reads text/plain;charset=utf-8 whenever an owner gives it, with its line breaks turned into LF.
// The caller owns it.
QMimeData *exactTextMimeData(const QString &text);

// The text of the program's own mime data, as it was given; null for any other source.
const QString *exactTextOf(const QMimeData &source);
