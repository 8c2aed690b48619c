// SPDX-License-Identifier: GPL-3.0-or-later
#include "other_programs/pending_texts.h"

#include "x11_selection_read.h"

#include <utility>

struct PendingTexts::Pending {
    std::uint64_t id;
    std::unique_ptr<X11SelectionRead> read;
    QTextCursor place;
    X11DropAnswer answer;
    // Whether the text is to replace a selection.
    bool replaces;
};

namespace {

// The place as it is kept meanwhile: from the start of its selection to its end, keeping its
// position (the end) when text is typed there. A cursor's anchor moves along with text inserted
// at it whatever it is told, so text typed at the start goes before the selection, and text typed
// at a place without a selection stretches from the anchor to the kept position: the place is
// made empty again when the text arrives.
QTextCursor keptPlace(const QTextCursor &place) {
    QTextCursor kept(place);
    kept.setPosition(place.selectionStart());
    kept.setPosition(place.selectionEnd(), QTextCursor::KeepAnchor);
    kept.setKeepPositionOnInsert(true);
    return kept;
}

} // namespace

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
        Pending refused{0, nullptr, place, std::move(answer), place.hasSelection()};
        settle(refused, {QString(), TextRefusal::TooMany});
        return;
    }
    const std::uint64_t id = nextId_++;
    auto read = std::make_unique<X11SelectionRead>(
        selection, time, this, [this, id](const OfferedText &offered) { arrived(id, offered); });
    pending_.push_back(
        {id, std::move(read), keptPlace(place), std::move(answer), place.hasSelection()});
}

void PendingTexts::abandonAll() {
    std::list<Pending> abandoned = std::exchange(pending_, {});
    for (Pending &pending : abandoned) {
        pending.read.reset();
        settle(pending, {QString(), TextRefusal::Superseded});
    }
}

void PendingTexts::arrived(std::uint64_t id, const OfferedText &offered) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->id == id) {
            Pending done = std::move(*it);
            pending_.erase(it);
            done.read.reset();
            settle(done, offered);
            return;
        }
    }
}

void PendingTexts::settle(Pending &pending, const OfferedText &offered) {
    QTextCursor &place = pending.place;
    if (!pending.replaces) {
        place.clearSelection();
    }
    // The text goes in through the place as any insertion does, moving the place along.
    place.setKeepPositionOnInsert(false);
    const bool taken = land_(place, offered, static_cast<bool>(pending.answer));
    if (pending.answer) {
        pending.answer(taken);
    }
}
