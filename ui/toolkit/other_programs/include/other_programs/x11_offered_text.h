// SPDX-License-Identifier: GPL-3.0-or-later
// Another X program's selection as a text to insert.
//
// Qt's X11 layer drops a trailing U+0000 of UTF8_STRING (some programs end their text with one)
// and a leading U+FEFF, and waits for the owner inside the call: the selection is read from its
// owner instead (x11_selection.h, x11_selection_read.h), and what the read brings becomes an
// OfferedText here.
#pragma once

#include "other_programs/offered_text.h"
#include "other_programs/x11_selection.h"

#include <optional>

class QMimeData;

// Which of another X program's selections the source is: Qt's data for the clipboard or the
// primary selection while another program owns it. None for this program's own selections, for
// every other source, and off X11. Asks the owner nothing.
std::optional<X11Selection> otherProgramsX11Selection(const QMimeData &source);

// What a read of another X program's selection brings: its text, decoded by decodeUtf8Exactly
// (exact_utf8.h) or from Latin-1; nothing when nobody owns the clipboard or the primary selection
// (nothing was copied), or the read was cancelled; a refusal (NothingDragged) when nobody owns a
// drop's selection, which its source should hold; and a refusal when the owner did not deliver the
// whole text within the time limit, when it is larger than the size limit or would cost more to
// hold (paste_cost.h, counted on the bytes before they are decoded, then withinCost), when it is
// empty, when the owner went away before the end, or when the owner answered wrongly, offered no
// text form that is read or could not be reached.
OfferedText offeredTextOf(const X11Text &read, X11Selection selection);
