// SPDX-License-Identifier: GPL-3.0-or-later
// Tells assistive technology every change of a text area's text with the text it removed, and
// a change of the document the area shows as one replacement of the whole text.
//
// A QPlainTextEdit reports each edit of its document to assistive technology as text removed and
// inserted, which a screen reader speaks and keeps its copy of the text by. Qt no longer knows
// the removed text by then and reports a space for each removed character, so that a screen
// reader says "space" for a deleted letter. It also reports changes that change no text: an input
// method's composition (a dead key), or its leaving the area (on Wayland, whenever a menu or a
// dialog opens), re-reports the whole paragraph with one character more removed than the
// paragraph holds, which no longer replays to the text. Giving the widget another document
// (setDocument) reports nothing at all, and filling the new document reports each piece of the
// fill, of which a screen reader speaks the last.
//
// For a watched area the rule keeps the text that assistive technology was told, and corrects
// every report of the area by it: a removal carries the text that stood there and never reaches
// past its end, and a report that changes no text is not passed on. While no assistive
// technology listens nothing is kept or read: the copy is taken when one starts to listen, and
// let go when it stops. Every other report passes unchanged.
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
