// SPDX-License-Identifier: GPL-3.0-or-later
// Exact text in a QTextDocument: every UTF-16 code unit put in reads back as it was, line breaks
// of every kind included.
//
// QTextCursor::insertText turns each of CR LF, a lone CR, a lone LF, U+2029, U+FDD0 and U+FDD1
// (line_breaks.h) into one block separator and stores every other code unit as itself, U+0000,
// U+00A0, U+2028, U+FFFC, noncharacters and lone surrogates included. So a document read raw
// gives back every character but those six, and each separator here records which of them it
// was in its own char format; read() turns separators back into the breaks they were. The
// document moves a separator's format with it through deletions and merges, and its undo
// history records removed fragments with their formats, so undo and redo restore breaks exactly.
// A separator made by a path that bypasses this module reads back as CR LF.
//
// Positions count a break as one position and every other UTF-16 code unit as one.
#pragma once

#include <QString>
#include <QStringView>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace exact_text {

// Inserts text at the cursor, which has no selection, in the cursor's char format; each break
// becomes one separator that reads back as that break. One insertion routine for typing, paste,
// drop and fill. Call it within an edit block, so that the document lays out and signals once.
// Costs one QTextCursor::insertText call for each stretch of lines whose breaks are of one kind
// (one in all for a text whose breaks are all CR LF).
void insert(QTextCursor &cursor, QStringView text);

// Empties the document and fills it with text in one edit that undo does not record; its undo
// history is empty and it is unmodified afterwards.
void fill(QTextDocument &document, QStringView text);
// Adds text at the end of the document in one edit that undo does not record; its undo history
// is empty and it is unmodified afterwards.
void append(QTextDocument &document, QStringView text);

// The length of the first character of text: a break whole, a surrogate pair, or one code unit;
// 0 for an empty text.
qsizetype headLength(QStringView text);

// The exact text between two positions of the document (from <= to), clamped to the document;
// a break lies between its position and the next, so a range that holds a break's position
// holds all of it, both characters of a CR LF. Reads the document's raw text once and looks up
// the format of each separator in one search of the document's fragments, all on the caller's
// thread, which is the document's.
QString read(QTextDocument &document, int from, int to);

// The whole exact text of a document, kept beside it through its edits, so that reading it out
// again after an edit reads only what the edits changed.
//
// keep() gives the document's whole exact text as it is now (shared, not copied); readWhole()
// gives the document's whole exact text, as read(document, 0, end) would, and keeps it. While a
// text is kept, the document tells each edit through QTextDocument::contentsChange, and the
// kept text's unchanged head and tail are taken as they are: an edit costs the kept text O(1),
// and readWhole() then costs one read() of the stretch the edits changed, one pass over the kept
// text to find where its head ends and its tail starts, and one copy. With nothing kept, or a
// kept text that no longer fits the document, it is one read() of all of it.
//
// Qt tells an edit once its edit block ends and only on a document with a layout, and tells none
// made from within a contentsChange handler: call readWhole() outside an edit block, on a
// document with its layout, and edit no document from such a handler. The kept text lives as a
// child of the document, one for each document; forget() frees it.
void keep(QTextDocument &document, const QString &text);
void forget(QTextDocument &document);
QString readWhole(QTextDocument &document);

// Whether text holds a break.
bool containsBreak(QStringView text);
// The breaks text holds (a CR LF counts once): the blocks it adds to a document.
qsizetype breakCount(QStringView text);

// Removes a separator's mark from a char format, so that text inserted in it past this module
// does not make its breaks of another kind. Returns whether there was one.
bool clearBreakMark(QTextCharFormat &format);

} // namespace exact_text
