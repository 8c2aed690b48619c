// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/document_history.h"

#include <algorithm>
#include <utility>

// Keeps the documents behind and ahead of the shown one, with bytes_ as the running total of both
// lists. A step stores the shown entry on one side and hands out the nearest from the other, which
// must not be empty. The size is taken here before the entry is moved from, and release subtracts
// that same figure.
DocumentHistory::Kept DocumentHistory::keep(Entry entry) {
    const qsizetype bytes = std::max(entry.heldBytes, estimatedBytes(*entry.document));
    return {std::move(entry), bytes};
}

DocumentHistory::Entry DocumentHistory::release(Kept kept) {
    bytes_ -= kept.bytes;
    // Carried along so that a later keep never counts the entry for less than this.
    kept.entry.heldBytes = kept.bytes;
    return std::move(kept.entry);
}

void DocumentHistory::setLimits(Limits limits) {
    limits_ = limits;
    dropOldest();
}

void DocumentHistory::push(Entry left) {
    dropForward();
    Kept kept = keep(std::move(left));
    bytes_ += kept.bytes;
    back_.push_back(std::move(kept));
    dropOldest();
}

DocumentHistory::Entry DocumentHistory::stepBack(Entry shown) {
    Kept kept = keep(std::move(shown));
    bytes_ += kept.bytes;
    forward_.push_back(std::move(kept));
    Entry previous = release(std::move(back_.back()));
    back_.pop_back();
    return previous;
}

DocumentHistory::Entry DocumentHistory::stepForward(Entry shown) {
    Kept kept = keep(std::move(shown));
    bytes_ += kept.bytes;
    back_.push_back(std::move(kept));
    Entry next = release(std::move(forward_.back()));
    forward_.pop_back();
    return next;
}

void DocumentHistory::dropForward() {
    for (Kept &kept : forward_) {
        bytes_ -= kept.bytes;
    }
    forward_.clear();
}

void DocumentHistory::clear() {
    dropForward();
    back_.clear();
    bytes_ = 0;
}

// Takes from the back list only, oldest first: with a byte limit of 100 and 60, 50 and 40 held,
// dropping the 60 leaves 90 and is enough if the step limit is met.
void DocumentHistory::dropOldest() {
    // The most recent document behind stays, whatever the limits say.
    while (back_.size() > 1 && (keptDocuments() > limits_.steps || bytes_ > limits_.bytes)) {
        bytes_ -= back_.front().bytes;
        back_.pop_front();
    }
}
