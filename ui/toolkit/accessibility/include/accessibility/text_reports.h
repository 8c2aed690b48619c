// SPDX-License-Identifier: GPL-3.0-or-later
// Tells assistive technology each change of a text area's text with the text it removed, and a
// change of the shown document as one replacement of the whole text.
//
// Qt reports a removal as a space for each removed character, because it no longer knows the
// text; re-reports a paragraph an input method touched (a dead key; on Wayland any menu or dialog
// that opens) as a removal longer than the paragraph; reports nothing for setDocument and then
// each piece of the new document's fill. For a watched area the text assistive technology was told
// is kept: each removal carries the text that stood there and stays within it, a report that
// changes no text is dropped, and every other report passes unchanged. Nothing is kept or read
// while no assistive technology listens.
#pragma once

class QApplication;
class QPlainTextEdit;

// Installs the rule for the application's lifetime; once only.
void reportTextChangesExactly(QApplication &app);

// Watches the area's text changes from now on, until the area is destroyed. Does nothing before
// reportTextChangesExactly.
void watchTextChanges(QPlainTextEdit &area);

// The watched area shows another document than before. Its reports of its text and of its
// cursor are held until the application has finished the step it is in, so that the filling of
// the new document is not told piece by piece; then one report tells the text assistive technology
// knew removed and the area's whole text inserted at the start, as Qt reports an edit that replaces
// the whole text (line breaks as U+2029), and one more where the cursor is. The text is not
// reported where both texts are empty, and nothing at all is done while no assistive technology
// listens.
void announceShownTextReplaced(QPlainTextEdit &area);
