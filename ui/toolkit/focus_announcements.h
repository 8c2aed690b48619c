// SPDX-License-Identifier: GPL-3.0-or-later
// Tells assistive technology where the focus lands, not where it passes on its way.
//
// Qt hands the focus back on its own when a menu closes (to the control that had it before the
// menu bar) and when a window becomes active again (to that window's focus control), and
// reports each such hand-back at once. A menu command then moves the focus on, or opens a
// dialog, within the same step: a screen reader starts announcing the control it passed, say
// the text area, and is cut off by the one the focus went to.
//
// Once installed, a hand-back of that kind is reported once the application has finished the
// step it came in, and only if the focus is still there and no other modal dialog has come up
// meanwhile; any other move of the focus is reported at once, as before, and replaces a
// hand-back still held. Every other report passes unchanged.
#pragma once

class QApplication;

// Installs the rule for the application's lifetime; once only.
void announceFocusWhereItLands(QApplication &app);
