// SPDX-License-Identifier: GPL-3.0-or-later
// Tells assistive technology that a text widget shows another document than before.
//
// A QPlainTextEdit reports every edit of its document to assistive technology as text removed
// and inserted, which a screen reader announces and keeps its copy of the text by. Giving the
// widget another document (setDocument) edits no document, so nothing is reported, and a screen
// reader goes on reading the old text. Call this after each such swap.
#pragma once

class QTextDocument;
class QWidget;

// Reports that the text shown in area went from before's to after's, as the removal of the one
// and the insertion of the other at the start, the form Qt gives an edit that replaces the whole
// text (line breaks as U+2029). Nothing is reported for two empty texts, and nothing at all is
// done while no assistive technology listens: the texts are not even read then.
void announceShownTextReplaced(QWidget &area, const QTextDocument &before,
                               const QTextDocument &after);
