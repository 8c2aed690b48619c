// SPDX-License-Identifier: GPL-3.0-or-later
#include "selection_reads.h"

#include "x11_selection_read.h"

#include <utility>

// Keeps the reads under way in a list, each found again by its id, and takes an entry off the list
// before calling its function, which may therefore change the list or destroy the object.
SelectionReads::SelectionReads(int most, qsizetype sizeLimit, QObject *context)
    : most_(most)
    , sizeLimit_(sizeLimit)
    , context_(context) {}

SelectionReads::~SelectionReads() = default;

void SelectionReads::start(X11Selection selection, std::uint32_t time, Arrived arrived) {
    if (static_cast<int>(reads_.size()) >= most_) {
        arrived({QString(), TextRefusal::TooMany});
        return;
    }
    const std::uint64_t id = nextId_++;
    reads_.push_back({id, std::move(arrived), nullptr});
    reads_.back().read = std::make_unique<X11SelectionRead>(
        selection, time, context_,
        [this, id](const OfferedText &offered) { this->arrived(id, offered); }, sizeLimit_);
}

void SelectionReads::endAll(const OfferedText &outcome) {
    // Emptied first, so a read started by one of these functions joins the new list and is not
    // ended here.
    std::list<Read> ended = std::exchange(reads_, {});
    for (Read &read : ended) {
        read.read.reset();
        read.arrived(outcome);
    }
}

void SelectionReads::arrived(std::uint64_t id, const OfferedText &offered) {
    for (auto it = reads_.begin(); it != reads_.end(); ++it) {
        if (it->id == id) {
            // Moved to a local, which outlives this object if the call destroys it.
            Read done = std::move(*it);
            reads_.erase(it);
            done.read.reset();
            done.arrived(offered);
            return;
        }
    }
}
