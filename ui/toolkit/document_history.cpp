// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/document_history.h"

#include <utility>

DocumentHistory::Kept DocumentHistory::keep(Entry entry) {
    const qsizetype characters = entry.document->characterCount();
    return {std::move(entry), characters};
}

DocumentHistory::Entry DocumentHistory::release(Kept kept) {
    characters_ -= kept.characters;
    return std::move(kept.entry);
}

void DocumentHistory::setLimits(Limits limits) {
    limits_ = limits;
    dropOldest();
}

void DocumentHistory::push(Entry left) {
    dropForward();
    Kept kept = keep(std::move(left));
    characters_ += kept.characters;
    back_.push_back(std::move(kept));
    dropOldest();
}

DocumentHistory::Entry DocumentHistory::stepBack(Entry shown) {
    Kept kept = keep(std::move(shown));
    characters_ += kept.characters;
    forward_.push_back(std::move(kept));
    Entry previous = release(std::move(back_.back()));
    back_.pop_back();
    return previous;
}

DocumentHistory::Entry DocumentHistory::stepForward(Entry shown) {
    Kept kept = keep(std::move(shown));
    characters_ += kept.characters;
    back_.push_back(std::move(kept));
    Entry next = release(std::move(forward_.back()));
    forward_.pop_back();
    return next;
}

void DocumentHistory::dropForward() {
    for (Kept &kept : forward_) {
        characters_ -= kept.characters;
    }
    forward_.clear();
}

void DocumentHistory::clear() {
    dropForward();
    back_.clear();
    characters_ = 0;
}

void DocumentHistory::dropOldest() {
    // The most recent document behind stays, whatever the limits say.
    while (back_.size() > 1 &&
           (keptDocuments() > limits_.steps || characters_ > limits_.characters)) {
        characters_ -= back_.front().characters;
        back_.pop_front();
    }
}
