// SPDX-License-Identifier: GPL-3.0-or-later
// Why a paste or drop from another program brings nothing although it offers text.
#pragma once

// The text is then not inserted at all, rather than changed.
enum class TextRefusal {
    TimedOut, // the other program did not deliver the whole text within the time limit (3 s)
    TooLarge, // the text is larger than the size limit (32 MiB of UTF-8)
    Broken,   // the other program answered wrongly, went away or could not be reached
};
