// SPDX-License-Identifier: GPL-3.0-or-later
// Reading an X selection's UTF-8 text from its owner, byte for byte, within fixed bounds.
//
// Qt's X11 layer gives UTF8_STRING only decoded, with a trailing U+0000 and a leading U+FEFF
// dropped on the way. This asks the owner itself, on a connection of its own to the display the
// toolkit uses (the one given with -display, not necessarily $DISPLAY), so that Qt's event
// handling never sees the exchange.
//
// The owner is another program, which may answer slowly, wrongly or never. The contract of a read:
// - Time: it ends within kX11ReadTimeLimit (3 s), counted from the request to the owner to the
//   last byte, however many pieces (INCR) the owner sends the text in. Past it, it gives up with
//   TimedOut.
// - Size: it keeps at most kX11ReadSizeLimit bytes (32 MiB) of UTF-8. A text that the owner
//   announces (INCR's announced size, a lower bound), sends or holds as one property beyond that
//   is refused with TooLarge as soon as its size is known, before the bytes beyond the limit are
//   read, and the transfer is stopped at once; a single property is measured before any of it is
//   read. Whatever the owner sends, a read holds at most the limit and one piece of the transfer.
// - Form: the reply must be UTF-8 text in 8-bit units, typed UTF8_STRING or
//   text/plain;charset=utf-8 (some owners answer a request for either with the other). A reply in
//   another text encoding (STRING, TEXT, COMPOUND_TEXT, text/plain) counts as the owner's answer
//   that it has no UTF-8 (NotOffered), once its size is within the limit; any other type or format,
//   a reply without data, pieces that change type, a broken connection give Failed, and nothing
//   of the text. An owner that goes away mid-transfer leaves the read to its time limit.
// - The window stays alive: while it waits, the toolkit's events other than user input are
//   processed in short slices (repaints, the window manager's pings, other programs' requests for
//   this program's own selections); keys and clicks stay queued until the read ends. A read asked
//   for while one is under way (a drop delivered during that processing) is refused with Busy and
//   reads nothing.
// Call it from the thread that runs the window's events.
#pragma once

#include <QByteArray>

#include <chrono>

enum class X11Selection {
    Clipboard,
    Primary,
    // The selection (XdndSelection) of the drop being delivered from another X program; see
    // isX11DropFromOtherProgram.
    Drop,
};

enum class X11ReadStatus {
    Read,       // the owner gave the whole text
    NoDisplay,  // the toolkit is not on an X display, or it cannot be reached
    NoOwner,    // nobody holds the selection (or no drop is being delivered)
    NotOffered, // the owner answered that it offers neither UTF8_STRING nor
                // text/plain;charset=utf-8
    TimedOut,   // the whole text did not come within the time limit
    TooLarge,   // the text is larger than the size limit
    Failed,     // a wrong reply, a broken connection or an owner that went away
    Busy,       // another read is under way
};

struct X11Text {
    X11ReadStatus status = X11ReadStatus::NoDisplay;
    // The text's bytes when status is Read; empty otherwise.
    QByteArray bytes;
};

inline constexpr std::chrono::milliseconds kX11ReadTimeLimit{3000};
inline constexpr qsizetype kX11ReadSizeLimit = qsizetype{32} * 1024 * 1024;

// The UTF-8 bytes the selection's owner gives: as UTF8_STRING, or where the owner refuses that
// target, as text/plain;charset=utf-8 (within the same time limit). Large transfers (INCR)
// included. Not for a selection that this program owns: the toolkit has that text exactly. Each
// read opens a connection of its own to the display and closes it at the end.
X11Text readX11Utf8Selection(X11Selection selection);

// Starts watching the toolkit's X connection for drops (once; later calls do nothing), so that
// isX11DropFromOtherProgram can tell. Without an X display it does nothing.
void watchX11Drops();

// Whether a drop from another X program is being delivered at this moment, that is whether the
// drop data the program is handed now comes from another program's XdndSelection. False for a
// drag within this program, and once the drop's delivery has ended.
bool isX11DropFromOtherProgram();
