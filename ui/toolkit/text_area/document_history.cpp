// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_area/document_history.h"

#include <algorithm>
#include <utility>

// Holds the documents left behind by undo and redo in two stacks whose most recent entry is last,
// and bounds them by count and bytes. Entries are counted into bytes_ as they enter and out as
// they leave, so heldBytes must not change in between. A push drops what lay ahead, while a step
// moves one entry across without applying the limits.
void DocumentHistory::keep(Entry &entry) {
    if (entry.document) {
        entry.heldBytes = std::max(entry.heldBytes, estimatedBytes(*entry.document));
    }
    bytes_ += entry.heldBytes;
}

template <class Container>
DocumentHistory::Entry DocumentHistory::releaseLast(Container &kept) {
    // The container must not be empty: callers of the steps check that first.
    Entry entry = std::move(kept.back());
    kept.pop_back();
    bytes_ -= entry.heldBytes;
    return entry;
}

void DocumentHistory::setLimits(Limits limits) {
    limits_ = limits;
    dropOldest();
}

void DocumentHistory::push(Entry left) {
    dropForward();
    keep(left);
    back_.push_back(std::move(left));
    dropOldest();
}

DocumentHistory::Entry DocumentHistory::stepBack(Entry shown) {
    keep(shown);
    forward_.push_back(std::move(shown));
    return releaseLast(back_);
}

DocumentHistory::Entry DocumentHistory::stepForward(Entry shown) {
    keep(shown);
    back_.push_back(std::move(shown));
    return releaseLast(forward_);
}

void DocumentHistory::dropForward() {
    while (!forward_.empty()) {
        releaseLast(forward_);
    }
}

void DocumentHistory::clear() {
    dropForward();
    back_.clear();
    // back_ was emptied without subtracting each entry, so the total is reset whole.
    bytes_ = 0;
}

void DocumentHistory::makeRoomFor(qsizetype heldBytes) {
    dropForward();
    // Counts the coming document as if already pushed: with a limit of three steps and three
    // behind, the oldest goes now.
    dropOldest(1, heldBytes);
}

bool DocumentHistory::compact(const QTextDocument &named) {
    bool namedDeleted = false;
    const auto compactOne = [&](Entry &entry) {
        // Only an entry with its text stored and no undo or redo steps can be rebuilt from that
        // text alone.
        if (entry.document && entry.text && !entry.continued && !entry.canUndoWithin() &&
            !entry.canRedoWithin()) {
            // Compared before the reset, which clears the pointer; on true the caller's reference
            // is dead.
            namedDeleted = namedDeleted || entry.document.get() == &named;
            entry.document.reset();
        }
    };
    std::for_each(back_.begin(), back_.end(), compactOne);
    std::for_each(forward_.begin(), forward_.end(), compactOne);
    return namedDeleted;
}

// With coming at 0 one document always remains; at 1 back_ may empty entirely.
void DocumentHistory::dropOldest(int coming, qsizetype comingBytes) {
    // The most recent document behind stays, whatever the limits say: a coming one, once pushed.
    while (back_.size() + static_cast<std::size_t>(coming) > 1 &&
           (keptDocuments() + coming > limits_.steps || bytes_ + comingBytes > limits_.bytes)) {
        bytes_ -= back_.front().heldBytes;
        back_.pop_front();
    }
}
