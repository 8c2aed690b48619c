// SPDX-License-Identifier: GPL-3.0-or-later
#include "other_programs/pending_texts.h"

#include "other_programs/text_bounds.h"
#include "selection_reads.h"

#include <utility>

// What a text on its way is for. A drop's source that was never answered, because the text was
// neither landed nor refused (the object went first), is told nothing was taken.
struct PendingTexts::Pending {
    Pending(QTextCursor kept, X11DropAnswer dropAnswer, bool replacing)
        : place(std::move(kept))
        , answer(std::move(dropAnswer))
        , replaces(replacing) {}
    ~Pending() {
        if (answer) {
            answer(false);
        }
    }
    Pending(const Pending &) = delete;
    Pending &operator=(const Pending &) = delete;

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
    , land_(std::move(land))
    , reads_(std::make_unique<SelectionReads>(kMaxPendingTexts, kTextSizeLimit, this)) {}

// The reads go first, cancelled, and with them what they were for, which answers its drop.
PendingTexts::~PendingTexts() = default;

void PendingTexts::start(X11Selection selection, std::uint32_t time, QTextCursor place,
                         X11DropAnswer answer) {
    auto pending =
        std::make_shared<Pending>(keptPlace(place), std::move(answer), place.hasSelection());
    reads_->start(selection, time,
                  [this, pending](const OfferedText &offered) { settle(*pending, offered); });
}

void PendingTexts::abandonAll(TextRefusal reason) {
    reads_->endAll({QString(), reason});
}

bool PendingTexts::isEmpty() const {
    return reads_->isEmpty();
}

void PendingTexts::settle(Pending &pending, const OfferedText &offered) {
    QTextCursor &place = pending.place;
    if (!pending.replaces) {
        place.clearSelection();
    }
    // The text goes in through the place as any insertion does, moving the place along.
    place.setKeepPositionOnInsert(false);
    X11DropAnswer answer = std::exchange(pending.answer, nullptr);
    const bool taken = land_(place, offered, static_cast<bool>(answer));
    if (answer) {
        answer(taken);
    }
}
