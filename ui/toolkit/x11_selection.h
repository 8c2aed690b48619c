// SPDX-License-Identifier: GPL-3.0-or-later
// Reading an X selection's text from its owner, byte for byte, within fixed bounds.
//
// Qt's X11 layer gives UTF8_STRING only decoded, with a trailing U+0000 and a leading U+FEFF
// dropped on the way, and it waits for the owner inside the call that asked. This asks the owner
// itself, on a connection of its own to the display the toolkit uses (the one given with
// -display, not necessarily $DISPLAY), so that Qt's event handling never sees the exchange.
//
// The owner is another program, which may answer slowly, wrongly or never. The contract of a read:
// - Time: it ends within kX11ReadTimeLimit (3 s), counted from the request to the owner to the
//   last byte, however many pieces (INCR) the owner sends the text in. Past it, it gives up with
//   TimedOut.
// - Size: it keeps at most the request's size limit, kX11ReadSizeLimit bytes (32 MiB) unless the
//   request asks for less. A text that the owner announces
//   (INCR's announced size, a lower bound), sends or holds as one property beyond that is refused
//   with TooLarge as soon as its size is known, before the bytes beyond the limit are read, and
//   the transfer is stopped at once; a single property is measured before any of it is read.
//   Whatever the owner sends, a read holds at most the limit and one piece of the transfer.
// - Form: it asks for UTF8_STRING, then text/plain;charset=utf-8, then STRING (Latin-1), each
//   within the same time limit, and takes the first the owner gives. A reply must be text in
//   8-bit units of one of those types (some owners answer a request for either UTF-8 target with
//   the other, and some answer every request with the one form they have). Any other type or
//   format, a reply without data, pieces that change type, or a broken connection give Failed,
//   and nothing of the text. An owner whose window goes away before the whole text has come ends
//   the read at once with OwnerGone.
// - It processes no toolkit event and touches nothing of Qt's but the bytes it returns, so it may
//   run on a thread of its own; writing a byte to the cancel descriptor ends it at once with
//   Cancelled.
#pragma once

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

inline constexpr std::chrono::milliseconds kX11ReadTimeLimit{3000};
inline constexpr qsizetype kX11ReadSizeLimit = qsizetype{32} * 1024 * 1024;

struct X11ReadRequest {
    // The display's name, as XDisplayString gives it (x11_display.h).
    QByteArray display;
    X11Selection selection = X11Selection::Clipboard;
    // The drop's time, for X11Selection::Drop; XCB_CURRENT_TIME (0) otherwise.
    std::uint32_t time = 0;
    std::chrono::steady_clock::time_point deadline;
    // The most bytes kept, at most kX11ReadSizeLimit; a larger text is refused with TooLarge.
    qsizetype sizeLimit = kX11ReadSizeLimit;
};

// Reads the selection as the contract above says; blocks until it is done, the deadline has
// passed or cancelFd (a descriptor that becomes readable to cancel, or -1) is written to. Opens a
// connection of its own to the display and closes it at the end. Not for a selection that this
// program owns: the toolkit has that text exactly.
X11Text readX11Selection(const X11ReadRequest &request, int cancelFd);
