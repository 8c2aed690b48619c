// SPDX-License-Identifier: GPL-3.0-or-later
// Why a paste or drop from another program brings nothing although it offers text.
#pragma once

// The text is then not inserted at all, rather than changed.
enum class TextRefusal {
    TimedOut, // the other program did not deliver the whole text within the time limit (3 s)
    TooLarge, // the text is larger than the size limit (32 MiB of UTF-8)
    // Holding the text would cost more than the area takes, mostly for its lines, or a line of it
    // is longer than the area takes (paste_cost.h).
    TooManyLines,
    Broken,      // the other program answered wrongly or could not be reached
    Interrupted, // the other program went away before it had delivered the whole text
    Empty,       // the other program delivered an empty text
    // The area's whole text was replaced (a command, the help view, undo or redo past a command)
    // or stopped taking input while the text was on its way: the place it was for is gone.
    Superseded,
    // An edit was undone or redone in the area while the text was on its way: the place it was
    // asked for cannot be told apart from the places the undo or redo moved text to.
    Undone,
    // The source of a drop held no text for it (it owned no XdndSelection when the drop came).
    NothingDragged,
    TooMany,         // as many texts as are read at once were on their way already
    TooLongForField, // the text is longer than the field it is pasted into can hold (a key)
};
