// SPDX-License-Identifier: GPL-3.0-or-later
// HeldBytesCount: what the shown document of a text area holds, by DocumentHistory's count
// (Entry::heldBytes), brought up to date edit by edit, so that the area can tell when the
// document's own undo history outgrows what kept documents may hold.
//
// Fills that undo does not record are counted by the caller (countFill, countRefill); every
// other edit by edited(), which adds DocumentHistory::editedBytes for the text it adds and the
// blocks it adds or removes, and nothing when the document records no undo. resume, countFill,
// countRefill and rebase take the document's blocks as they are as the base for the next edit.
#pragma once

#include <QTextDocument>

class HeldBytesCount {
public:
    qsizetype bytes() const { return bytes_; }
    // Counts on from what a kept document held.
    void resume(qsizetype heldBytes, const QTextDocument &document);
    // After a fill of a fresh document: its estimate alone.
    void countFill(const QTextDocument &document);
    // After a fill of a document that was in use: emptying it may keep the tables its history
    // grew, so what it held stays counted, and its estimate is added.
    void countRefill(const QTextDocument &document);
    // Takes the document's block count as the base again, once edits went uncounted (an undo or
    // redo step: a step adds nothing to what the document holds).
    void rebase(const QTextDocument &document) { blocks_ = document.blockCount(); }
    // An edit of document, as QTextDocument::contentsChange gives it.
    void edited(const QTextDocument &document, int from, int added);
    // What the document holds beyond its text's own estimate: what its undo history holds.
    qsizetype historyBytes(const QTextDocument &document) const;

private:
    qsizetype bytes_ = 0;
    // The block count after the last edit, so that an edit's removed blocks can be told.
    int blocks_ = 1;
};
