// SPDX-License-Identifier: GPL-3.0-or-later
#include "area_documents.h"

#include "accessibility/accessibility_layer.h"
#include "exact_text.h"
#include "long_block_layout.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <utility>

AreaDocuments::AreaDocuments(QPlainTextEdit &view, Hooks hooks)
    : view_(view)
    , hooks_(std::move(hooks)) {
    showOwn({newDocument(), 0, 0});
}

AreaDocuments::~AreaDocuments() {
    // The view still points at the shown document, which is deleted with this object.
    showDocument(nullptr, QTextCursor());
}

void AreaDocuments::fillOwn(const QString &text) {
    showOwnText();
    history_.clear();
    exact_text::fill(*own_, text);
    ownHeld_.countRefill(*own_);
    rememberOwnText(text);
    view_.setTextCursor(QTextCursor(own_.get()));
}

void AreaDocuments::replaceOwn(const QString &text) {
    showOwnText();
    // The old text is neither removed nor recorded: a fresh document takes its place. It is
    // shown while still empty and filled there, because showing a filled document makes a
    // QTextLayout for each of its blocks, while filling a shown one lays out only the blocks
    // that are painted; so the document that a later command keeps has few layouts to free.
    keepOwnAndShowFresh(false);
    fillShownOwn(text);
    ownHeld_.countFill(*own_);
    rememberOwnText(text);
    view_.ensureCursorVisible();
}

bool AreaDocuments::editOutgrowsHistory(QStringView text) const {
    if (isShowingAside()) {
        return false;
    }
    return ownHeld_.historyBytes(*own_) +
               DocumentHistory::editedBytes(text.size(), exact_text::breakCount(text), 0) >
           history_.limits().bytes;
}

QTextCursor AreaDocuments::replaceOwnPart(int from, int to, const QString &text) {
    showOwnText();
    const int end = own_->characterCount() - 1;
    const QString result =
        exact_text::read(*own_, 0, from) + text + exact_text::read(*own_, to, end);
    const QTextCursor cursor = view_.textCursor();
    const int anchor = cursor.anchor();
    const int position = cursor.position();
    keepOwnAndShowFresh(false);
    fillShownOwn(result);
    ownHeld_.countFill(*own_);
    rememberOwnText(result);
    // What the text takes in the document (a CR LF takes one position), and where the edit would
    // leave a position: before it, as it was; within or at it, after the text; after it, moved by
    // what the edit added.
    const int inserted = own_->characterCount() - 1 - (end - (to - from));
    const auto moved = [&](int at) {
        return at < from ? at : at >= to && at > from ? at + from + inserted - to : from + inserted;
    };
    view_.setTextCursor(ownSelection(moved(anchor), moved(position)));
    view_.ensureCursorVisible();
    QTextCursor after(own_.get());
    after.setPosition(from + inserted);
    return after;
}

void AreaDocuments::fillShownOwn(const QString &text) {
    // The view's cursor goes back to the start while the document holds only the first
    // character, break or surrogate pair, and the rest goes in after it: carried along to the
    // end, moving it back would lay out the last block, which may hold most of the text.
    const qsizetype head = exact_text::headLength(text);
    exact_text::fill(*own_, QStringView(text).left(head));
    view_.setTextCursor(QTextCursor(own_.get()));
    exact_text::append(*own_, QStringView(text).mid(head));
}

QTextCursor AreaDocuments::ownSelection(int anchor, int position) const {
    QTextCursor cursor(own_.get());
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    return cursor;
}

void AreaDocuments::rememberOwnText(const QString &text) {
    remembered_ = text;
    // Kept beside the document through its edits too, so that a read-out after them reads only
    // what they changed.
    exact_text::keep(*own_, text);
}

const QString *AreaDocuments::rememberedOwnText() const {
    return remembered_ && !isShowingAside() ? &*remembered_ : nullptr;
}

void AreaDocuments::showAside(const QString &text) {
    if (!aside_) {
        aside_ = newDocument();
    }
    exact_text::fill(*aside_, text);
    if (isShowingAside()) {
        view_.setTextCursor(QTextCursor(aside_.get()));
    } else {
        ownCursor_ = view_.textCursor();
        showDocument(aside_.get(), QTextCursor(aside_.get()));
    }
}

void AreaDocuments::showOwnText() {
    if (isShowingAside()) {
        showDocument(own_.get(), ownCursor_.isNull() ? QTextCursor(own_.get()) : ownCursor_);
    }
}

bool AreaDocuments::isUndoAvailable() const {
    if (view_.document()->isUndoAvailable()) {
        return true;
    }
    if (isShowingAside() || !history_.canStepBack()) {
        return false;
    }
    // A document kept to bound its history ends with the text the shown one starts with: going
    // back to it is a step only if it has one to undo.
    const DocumentHistory::Entry &behind = history_.nearestBehind();
    return !behind.continued || behind.canUndoWithin();
}

bool AreaDocuments::isRedoAvailable() const {
    if (view_.document()->isRedoAvailable()) {
        return true;
    }
    if (isShowingAside() || !history_.canStepForward()) {
        return false;
    }
    // Likewise forward, past a document kept to bound its history.
    return !ownContinued_ || history_.nearestAhead().canRedoWithin();
}

void AreaDocuments::undo() {
    if (isShowingAside() || own_->isUndoAvailable()) {
        stepShown(&QPlainTextEdit::undo);
    } else if (isUndoAvailable()) {
        DocumentHistory::Entry left = leaveOwn();
        QTextDocument &kept = *left.document;
        showOwn(history_.stepBack(std::move(left)));
        dropLayouts(kept);
        // The document shown again ends with the text the one left started with: its last
        // step is the one to undo.
        if (ownContinued_ && own_->isUndoAvailable()) {
            stepShown(&QPlainTextEdit::undo);
        }
    }
}

void AreaDocuments::redo() {
    if (isShowingAside() || own_->isRedoAvailable()) {
        stepShown(&QPlainTextEdit::redo);
    } else if (isRedoAvailable()) {
        const bool continued = ownContinued_;
        DocumentHistory::Entry left = leaveOwn();
        QTextDocument &kept = *left.document;
        showOwn(history_.stepForward(std::move(left)));
        dropLayouts(kept);
        // The document shown starts with the text the one left ended with: its first step is
        // the one to redo.
        if (continued && own_->isRedoAvailable()) {
            stepShown(&QPlainTextEdit::redo);
        }
    }
}

void AreaDocuments::followFont(const QFont &font) {
    for (QTextDocument *doc : {own_.get(), aside_.get()}) {
        if (doc != nullptr) {
            doc->setDefaultFont(font);
        }
    }
    history_.forEachDocument([&](QTextDocument &doc) { doc.setDefaultFont(font); });
}

void AreaDocuments::boundOwnHistory() {
    boundQueued_ = false;
    if (isShowingAside() || hooks_.textOnItsWay() ||
        ownHeld_.historyBytes(*own_) <= history_.limits().bytes) {
        return;
    }
    // The shown text goes on in a fresh document, and the one that holds its history is kept as
    // any document a step leaves, within the same limits.
    const QString text = remembered_ ? *remembered_ : exact_text::readWhole(*own_);
    const QTextCursor cursor = view_.textCursor();
    // Nothing a screen reader hears changes: the same text goes on.
    keepOwnAndShowFresh(true);
    exact_text::fill(*own_, text);
    exact_text::keep(*own_, text);
    ownHeld_.countFill(*own_);
    view_.setTextCursor(ownSelection(cursor.anchor(), cursor.position()));
}

void AreaDocuments::keepOwnAndShowFresh(bool continued) {
    DocumentHistory::Entry left = leaveOwn();
    left.continued = continued;
    QTextDocument &kept = *left.document;
    // What was undone in the kept document no longer follows it: the step that left it does.
    kept.clearUndoRedoStacks(QTextDocument::RedoStack);
    // The kept document is still shown until showOwn; push keeps it, as the most recent.
    history_.push(std::move(left));
    quietSwap_ = continued;
    showOwn({newDocument(), 0, 0});
    quietSwap_ = false;
    dropLayouts(kept);
}

std::unique_ptr<QTextDocument> AreaDocuments::newDocument() const {
    auto doc = std::make_unique<QTextDocument>();
    if (const QTextDocument *shown = view_.document()) {
        doc->setDefaultFont(shown->defaultFont());
        doc->setDefaultTextOption(shown->defaultTextOption());
        doc->setDocumentMargin(shown->documentMargin());
    }
    // The layout the view needs, in place before the document is filled.
    doc->setDocumentLayout(new LongBlockLayout(doc.get()));
    return doc;
}

void AreaDocuments::makeRoomForReplacement() {
    // replaceOwn keeps the own document, even when the aside one shows.
    history_.makeRoomFor(std::max(ownHeld_.bytes(), DocumentHistory::estimatedBytes(*own_)));
}

void AreaDocuments::dropLayouts(QTextDocument &kept) {
    // Replacing the layout deletes every block's QTextLayout with the old one; the new one makes
    // none until the document is shown again (a stock one would lay a long block out at once).
    // No kept document is shown now: those with no history of their own keep their text alone,
    // and kept, if it is one of them, goes whole, layouts included.
    if (!history_.compact(kept)) {
        kept.setDocumentLayout(new LongBlockLayout(&kept));
    }
}

DocumentHistory::Entry AreaDocuments::leaveOwn() {
    const QTextCursor cursor = view_.textCursor();
    std::optional<QString> text = std::exchange(remembered_, std::nullopt);
    // The entry holds the text, if known; the kept document holds no second copy of it.
    exact_text::forget(*own_);
    return {std::move(own_),  cursor.anchor(), cursor.position(),
            ownHeld_.bytes(), ownContinued_,   std::move(text)};
}

void AreaDocuments::showOwn(DocumentHistory::Entry entry) {
    // own_ was handed on by leaveOwn (or never set): the shown document lives on elsewhere.
    // One kept as its text alone (DocumentHistory::compact) is filled again once shown.
    const bool refill = !entry.document;
    if (refill) {
        entry.document = newDocument();
    }
    own_ = std::move(entry.document);
    ownHeld_.resume(entry.heldBytes, *own_);
    ownContinued_ = entry.continued;
    ownCursor_ = QTextCursor();
    showDocument(own_.get(),
                 refill ? QTextCursor(own_.get()) : ownSelection(entry.anchor, entry.position));
    if (refill) {
        refillShown(*entry.text, entry.anchor, entry.position);
    }
    if (entry.text) {
        rememberOwnText(*entry.text);
    }
    view_.ensureCursorVisible();
}

void AreaDocuments::refillShown(const QString &text, int anchor, int position) {
    // As replaceOwn fills, so that only the painted blocks are laid out; unwatched, since the
    // document comes back as it was rather than being edited.
    disconnect(own_.get(), &QTextDocument::contentsChange, this, &AreaDocuments::ownDocumentEdited);
    fillShownOwn(text);
    watchOwnDocument();
    view_.setTextCursor(ownSelection(anchor, position));
}

void AreaDocuments::showDocument(QTextDocument *shown, const QTextCursor &cursor) {
    // The document shown until now lives on (kept for undo or redo, or as the own text while the
    // aside one shows), or is the view's own at construction.
    QTextDocument *leaving = view_.document();
    if (leaving != nullptr) {
        disconnect(leaving, &QTextDocument::contentsChange, this,
                   &AreaDocuments::ownDocumentEdited);
    }
    // Held before the swap: setDocument reports the cursor at the new document's start, which a
    // screen reader takes for the focus arriving, before the area is named.
    if (leaving != nullptr && shown != nullptr && !quietSwap_) {
        announceShownTextReplaced(view_);
    }
    view_.setDocument(shown);
    if (shown == nullptr) {
        return;
    }
    hooks_.shownReplaced();
    if (shown == own_.get()) {
        watchOwnDocument();
    }
    view_.setTextCursor(cursor);
}

void AreaDocuments::stepShown(void (QPlainTextEdit::*step)()) {
    const bool watched = disconnect(view_.document(), &QTextDocument::contentsChange, this,
                                    &AreaDocuments::ownDocumentEdited);
    (view_.*step)();
    if (watched) {
        remembered_.reset();
        watchOwnDocument();
    }
}

void AreaDocuments::watchOwnDocument() {
    ownHeld_.rebase(*own_);
    connect(own_.get(), &QTextDocument::contentsChange, this, &AreaDocuments::ownDocumentEdited);
}

void AreaDocuments::ownDocumentEdited(int from, int, int added) {
    remembered_.reset();
    // An edit of a document that undo went back to: the documents ahead no longer follow it.
    history_.dropForward();
    ownHeld_.edited(*own_, from, added);
    // Past the limit of what kept documents hold, the shown text's own history is kept as one of
    // them, once the edit is over.
    if (!boundQueued_ && ownHeld_.historyBytes(*own_) > history_.limits().bytes) {
        boundQueued_ = true;
        QMetaObject::invokeMethod(this, &AreaDocuments::boundOwnHistory, Qt::QueuedConnection);
    }
}

void HeldBytesCount::resume(qsizetype heldBytes, const QTextDocument &document) {
    bytes_ = heldBytes;
    rebase(document);
}

void HeldBytesCount::countFill(const QTextDocument &document) {
    bytes_ = DocumentHistory::estimatedBytes(document);
    rebase(document);
}

void HeldBytesCount::countRefill(const QTextDocument &document) {
    bytes_ += DocumentHistory::estimatedBytes(document);
    rebase(document);
}

void HeldBytesCount::edited(const QTextDocument &document, int from, int added) {
    const int blocks = document.blockCount();
    if (document.isUndoRedoEnabled()) {
        // What the edit's undo records and new text add to the document.
        const int last = document.characterCount() - 1;
        const int firstBlock = document.findBlock(std::clamp(from, 0, last)).blockNumber();
        const int lastBlock = document.findBlock(std::clamp(from + added, 0, last)).blockNumber();
        const int blocksAdded = std::max(0, lastBlock - firstBlock);
        const int blocksRemoved = std::max(0, blocks_ + blocksAdded - blocks);
        bytes_ += DocumentHistory::editedBytes(added, blocksAdded, blocksRemoved);
    }
    blocks_ = blocks;
}

qsizetype HeldBytesCount::historyBytes(const QTextDocument &document) const {
    return bytes_ - DocumentHistory::estimatedBytes(document);
}
