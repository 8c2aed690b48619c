// SPDX-License-Identifier: GPL-3.0-or-later
#include "pending_texts.h"

#include "x11_selection_read.h"

#include <utility>

// Keeps the selection reads under way, each with the cursor where its text goes and the drop's
// answer, which may be empty. An entry leaves the list when its read arrives or abandonAll takes
// it; both paths end in settle, which hands the outcome to land_ and its result to the answer.
// Destruction cancels the reads and answers false without landing anything.
struct PendingTexts::Pending {
    std::uint64_t id;
    std::unique_ptr<X11SelectionRead> read;
    QTextCursor place;
    X11DropAnswer answer;
};

PendingTexts::PendingTexts(Land land, QObject *parent)
    : QObject(parent)
    , land_(std::move(land)) {}

PendingTexts::~PendingTexts() {
    for (Pending &pending : pending_) {
        pending.read.reset();
        if (pending.answer) {
            pending.answer(false);
        }
    }
}

void PendingTexts::start(X11Selection selection, std::uint32_t time, QTextCursor place,
                         X11DropAnswer answer) {
    if (static_cast<int>(pending_.size()) >= kMaxPendingTexts) {
        settle(std::move(place), std::move(answer), {QString(), TextRefusal::TooMany});
        return;
    }
    // Text typed at the place goes after the text on its way.
    place.setKeepPositionOnInsert(true);
    // The callback carries an id because the list entry does not exist yet when the read is made.
    const std::uint64_t id = nextId_++;
    auto read = std::make_unique<X11SelectionRead>(
        selection, time, this, [this, id](const OfferedText &offered) { arrived(id, offered); });
    pending_.push_back({id, std::move(read), std::move(place), std::move(answer)});
}

void PendingTexts::abandonAll() {
    // The list is emptied first, so a start called from land_ or an answer adds to a fresh list,
    // not the one being walked.
    std::list<Pending> abandoned = std::exchange(pending_, {});
    for (Pending &pending : abandoned) {
        pending.read.reset();
        settle(pending.place, std::move(pending.answer), {QString(), TextRefusal::Superseded});
    }
}

void PendingTexts::arrived(std::uint64_t id, const OfferedText &offered) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->id == id) {
            Pending done = std::move(*it);
            pending_.erase(it);
            // This deletes the read from inside its own callback; offered stays valid because the
            // queued call owns it.
            done.read.reset();
            settle(done.place, std::move(done.answer), offered);
            return;
        }
    }
}

void PendingTexts::settle(QTextCursor place, X11DropAnswer answer,
                          const OfferedText &offered) {
    // The text goes in through the place as any insertion does, moving the place along.
    place.setKeepPositionOnInsert(false);
    const bool taken = land_(place, offered, static_cast<bool>(answer));
    if (answer) {
        answer(taken);
    }
}
