// SPDX-License-Identifier: GPL-3.0-or-later
// DocumentHistory: the documents a text area has left behind by whole-text steps, kept whole,
// each with its own undo history, so that undo can show one of them again as it was.
//
// A whole-text step (a cipher command, emptying the area) shows a fresh document and hands the
// one it replaces to push(). Undo past the start of the shown document's own history takes the
// most recent one back (stepBack); redo past its end goes forward again (stepForward). So the
// area's history reads as one line: the oldest kept document's own steps, then the next
// document's, up to the shown one's, and on through the documents that undo has passed.
//
// Bound: at most Limits::steps kept documents, whose estimated memory (heldBytes, counted as
// each was kept) is at most Limits::bytes together; the oldest go first. The most recent one is
// always kept, whatever its size, so that the last step can be undone.
// Only push() adds a document; the steps move documents between back and forward, so they keep
// the total as it was.
//
// A kept document with no history of its own (filled by a step and not edited since) is kept
// as its exact text alone once compact() runs: the text a step filled it with is already held,
// so keeping it costs nothing more, where the document holds its blocks and fragments besides,
// several times the text. It still counts at its
// heldBytes, so the bound keeps as many steps as before. Showing it again takes a fresh
// document filled with that text.
#pragma once

#include <QString>
#include <QTextDocument>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

class DocumentHistory {
public:
    struct Limits {
        int steps;
        qsizetype bytes;
    };
    static constexpr Limits kDefaultLimits{16, qsizetype(64) << 20};

    // What a document holds, counted on the high side (Qt 6.4). A document keeps every
    // character it has been given in one buffer, removed text included, for undo; neither
    // clearUndoRedoStacks nor turning undo off gives that memory back, only deleting the
    // document does. Its blocks and fragments live in tables that do not shrink, and an undoable
    // edit adds a record for every fragment and block it adds or removes. Buffer and tables grow
    // by doubling, so each is counted at twice what it holds.
    static constexpr qsizetype kCharacterBytes = 4;
    // A block with its fragments, in a document filled by an edit that undo does not record.
    static constexpr qsizetype kFilledBlockBytes = 256;
    // An undoable edit, and each block it adds or removes: the fragments it may split or add and
    // the undo records of both.
    static constexpr qsizetype kEditBytes = 512;

    // A document filled in one edit that undo does not record, with its layout dropped.
    static qsizetype estimatedBytes(const QTextDocument &document) {
        return kCharacterBytes * qsizetype(document.characterCount()) +
               kFilledBlockBytes * qsizetype(document.blockCount());
    }
    // What one undoable edit adds to what its document holds.
    static qsizetype editedBytes(qsizetype added, qsizetype blocksAdded, qsizetype blocksRemoved) {
        return kCharacterBytes * added + kEditBytes * (1 + blocksAdded + blocksRemoved);
    }

    // A document with the cursor that was in it when it was left, and what it holds: its
    // estimate when it was filled plus the editedBytes of every edit since. A document is
    // counted at least at its estimatedBytes.
    struct Entry {
        // Null once compact() has kept the entry as its text alone.
        std::unique_ptr<QTextDocument> document;
        int anchor = 0;
        int position = 0;
        qsizetype heldBytes = 0;
        // Whether the document was left to bound its own history rather than by a step: the
        // document after it started with the text it held, so that going from one to the other
        // changes nothing the user sees.
        bool continued = false;
        // The document's exact text, when it is known without reading the document out.
        std::optional<QString> text = std::nullopt;

        // Whether the kept document has a step of its own to undo, or to redo.
        bool canUndoWithin() const { return document && document->isUndoAvailable(); }
        bool canRedoWithin() const { return document && document->isRedoAvailable(); }
    };

    explicit DocumentHistory(Limits limits = kDefaultLimits)
        : limits_(limits) {}

    // Applies at once: the oldest documents beyond the new limits are dropped.
    void setLimits(Limits limits);
    const Limits &limits() const { return limits_; }

    // Keeps the document a new step left behind as the most recent one; the documents ahead
    // (left by undo) are dropped first, since the new step replaces them.
    void push(Entry left);

    bool canStepBack() const { return !back_.empty(); }
    bool canStepForward() const { return !forward_.empty(); }
    // The documents a step back or forward would show; only when one can be taken.
    const Entry &nearestBehind() const { return back_.back(); }
    const Entry &nearestAhead() const { return forward_.back(); }
    // The most recent document behind; the shown one is kept as the nearest ahead. Only when
    // canStepBack().
    Entry stepBack(Entry shown);
    // The nearest document ahead; the shown one is kept as the most recent behind. Only when
    // canStepForward().
    Entry stepForward(Entry shown);

    // Drops the documents ahead: the shown document has been edited, so they no longer follow.
    void dropForward();
    void clear();
    // Drops what push() of a document counted at heldBytes would drop (the documents ahead, and
    // the oldest ones beyond the limits), ahead of that push.
    void makeRoomFor(qsizetype heldBytes);
    // Keeps every entry whose document has no history of its own and whose text is known as
    // that text alone, deleting the document. Only when no kept document is shown. Whether the
    // document named was one of those deleted.
    bool compact(const QTextDocument &named);

    int keptDocuments() const { return static_cast<int>(back_.size() + forward_.size()); }
    qsizetype keptBytes() const { return bytes_; }

    // Calls f(QTextDocument &) for every kept document that is not kept as its text alone.
    template <class F>
    void forEachDocument(F f) const {
        for (const Entry &kept : back_) {
            if (kept.document) {
                f(*kept.document);
            }
        }
        for (const Entry &kept : forward_) {
            if (kept.document) {
                f(*kept.document);
            }
        }
    }

private:
    // Counts a document as kept, at least at its estimatedBytes, which heldBytes then holds.
    void keep(Entry &entry);
    // Takes the last document of back_ or forward_ out of what is kept.
    template <class Container>
    Entry releaseLast(Container &kept);
    // Drops the oldest documents behind until they fit the limits, with coming more documents of
    // comingBytes together about to be pushed.
    void dropOldest(int coming = 0, qsizetype comingBytes = 0);

    Limits limits_;
    std::deque<Entry> back_;     // oldest first
    std::vector<Entry> forward_; // farthest first, so the nearest is at the back
    qsizetype bytes_ = 0;
};
