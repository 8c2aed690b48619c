// SPDX-License-Identifier: GPL-3.0-or-later
// Reads an X selection's text from its owner, byte for byte, within fixed bounds.
//
// Qt's X11 layer drops a trailing U+0000 and a leading U+FEFF from UTF8_STRING and waits for the
// owner inside the call. This asks the owner on a connection of its own to the toolkit's display
// (the one -display gave, not necessarily $DISPLAY), out of sight of Qt's event handling. The
// owner may answer slowly, wrongly or never, so a read:
// - ends within kTextTimeLimit from the request to the last byte, however many INCR pieces
//   come; past it, TimedOut.
// - keeps at most the request's sizeLimit (kTextSizeLimit unless less). A text announced
//   (INCR's size, a lower bound), sent or held as one property beyond it is refused (TooLarge) as
//   soon as its size is known, before those bytes are read, and the transfer stops at once; a
//   read never holds more than the limit and one piece.
// - asks for UTF8_STRING, then text/plain;charset=utf-8, then STRING (Latin-1), each within the
//   same deadline, and takes the first given, in whichever of the three types it comes (owners
//   answer with the other UTF-8 target, or with the one form they have). A reply that is not
//   8-bit text of those types, has no data or changes type between pieces, or a broken
//   connection, gives Failed and no text; the owner's window going away, OwnerGone.
// - touches nothing of Qt's, so it may run on a thread of its own; a byte written to the cancel
//   descriptor ends it at once (Cancelled).
#pragma once

#include "other_programs/text_bounds.h"

#include <QByteArray>

#include <chrono>
#include <cstdint>

enum class X11Selection {
    Clipboard,
    Primary,
    // The selection (XdndSelection) of a drop from another X program, asked for with the drop's
    // time, as drag sources require.
    Drop,
};

enum class X11ReadStatus {
    Read,       // the owner gave the whole text
    NoDisplay,  // the display cannot be reached
    NoOwner,    // nobody holds the selection
    NotOffered, // the owner answered that it offers none of the text forms read
    TimedOut,   // the whole text did not come within the time limit
    TooLarge,   // the text is larger than the size limit
    Failed,     // a wrong reply or a broken connection
    OwnerGone,  // the owner's window went away before the whole text came
    Cancelled,  // the cancel descriptor was written to
};

enum class X11TextEncoding { Utf8, Latin1 };

struct X11Text {
    X11ReadStatus status = X11ReadStatus::NoDisplay;
    // The text's bytes when status is Read, in the given encoding; empty otherwise.
    QByteArray bytes;
    X11TextEncoding encoding = X11TextEncoding::Utf8;
};

struct X11ReadRequest {
    // The display's name, as XDisplayString gives it (x11_selection_read.cpp takes it from the
    // toolkit).
    QByteArray display;
    X11Selection selection = X11Selection::Clipboard;
    // The drop's time, for X11Selection::Drop; XCB_CURRENT_TIME (0) otherwise.
    std::uint32_t time = 0;
    std::chrono::steady_clock::time_point deadline;
    // The most bytes kept, at most kTextSizeLimit; a larger text is refused with TooLarge.
    qsizetype sizeLimit = kTextSizeLimit;
};

// Reads the selection as the contract above says; blocks until it is done, the deadline has
// passed or cancelFd (a descriptor that becomes readable to cancel, or -1) is written to. Opens a
// connection of its own to the display and closes it at the end. Not for a selection that this
// program owns: the toolkit has that text exactly.
X11Text readX11Selection(const X11ReadRequest &request, int cancelFd);
