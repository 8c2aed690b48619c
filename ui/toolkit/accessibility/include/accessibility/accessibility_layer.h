// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology is told of the application: one layer, installed once at the start.
//
// Every report Qt makes for assistive technology (a focus move, a change of a text, a control
// shown or hidden) passes through the layer's rules, in this order, on its way to the platform's
// bridge; each rule sees the reports the rules before it let through or made, and what it makes
// itself passes through the rules after it:
// 1. The focus is told where it lands, not where it passes (focus_announcements.h).
// 2. A text area's changes are told with the text they removed, and a change of its shown
//    document as one replacement of the whole text (text_reports.h).
// 3. Nothing that is not on screen is on the accessibility bus
// (hidden_from_assistive_technology.h). Every other report passes unchanged. The layer reaches Qt's
// delivery through one hook (report_hook.h).
//
// Beside the reports, a letter an input method composed in a watched area is told as the key of
// that letter, as Qt tells each typed key (composed_letter_keys.h).
#pragma once

class QApplication;
class QPlainTextEdit;

// Installs the layer for the application's lifetime; once only, before any widget is made.
void installAccessibilityLayer(QApplication &app);

// Watches the area's text changes, and the letters composed in it, from now on, until the area is
// destroyed. Does nothing before installAccessibilityLayer.
void watchTextChanges(QPlainTextEdit &area);

// The watched area shows another document than before: what assistive technology hears of the
// new document is held until the application has finished the step it is in, and is then told as
// one replacement of the whole text and where the cursor is (text_reports.h). Does nothing while
// no assistive technology listens.
void announceShownTextReplaced(QPlainTextEdit &area);
