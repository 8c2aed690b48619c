// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/exact_text_edit.h"

#include "exact_text.h"
#include "long_block_layout.h"
#include "mime_text.h"
#include "pending_texts.h"
#include "shown_text_announcement.h"
#include "x11_drops.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace {

// Redo is Ctrl+Y on some desktops and Ctrl+Shift+Z on others, and Qt's bindings for a platform
// give it only one of them (on X11 only Ctrl+Shift+Z); users of both kinds meet the area, so
// both redo everywhere, besides whatever the platform binds.
bool isRedoKey(const QKeyEvent *event) {
    if (event->matches(QKeySequence::Redo)) {
        return true;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Y && modifiers == Qt::ControlModifier) ||
           (event->key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier));
}

// Whether QPlainTextEdit inserts the text of this key press as typed text (the rule of Qt's
// QInputControl::isAcceptableInput): not for Ctrl and Ctrl+Shift, nor for text that starts with
// a control character other than tab.
bool qtTypesText(const QKeyEvent *event) {
    const QString text = event->text();
    if (text.isEmpty()) {
        return false;
    }
    const QChar first = text.front();
    if (first.category() == QChar::Other_Format) {
        return true;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::ControlModifier ||
        modifiers == (Qt::ShiftModifier | Qt::ControlModifier)) {
        return false;
    }
    return first.isPrint() || first.category() == QChar::Other_PrivateUse || first == u'\t' ||
           (first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

} // namespace

ExactTextEdit::ExactTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
    , pending_(std::make_unique<PendingTexts>(
          [this](QTextCursor &place, const OfferedText &offered, bool dropped) {
              return landPending(place, offered, dropped);
          },
          this)) {
    // A ciphertext is often one long word, which must still wrap. This is Qt's default today; it
    // is set here because the area depends on it, and the widget applies it to every document
    // it is given.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this,
            &ExactTextEdit::clearInheritedBreakMark);
    // Assistive technology hears each removal with the text removed (Qt reports spaces), and
    // each change of the shown document as one replacement of the whole text.
    watchTextChanges(*this);
    // The area's documents are its own, so that replacing one keeps it for undo.
    showOwn({newDocument(), 0, 0});
    takeX11DropsOn(this, [this](QPoint globalPosition, std::uint32_t time, X11DropAnswer answer) {
        return takeX11Drop(globalPosition, time, std::move(answer));
    });
}

ExactTextEdit::~ExactTextEdit() {
    // Texts on their way land nowhere; the reads end at once.
    pending_.reset();
    // The base class still points at the shown document, which the members own and delete
    // before the base class is destroyed.
    showDocument(nullptr, QTextCursor());
}

QString ExactTextEdit::exactText() const {
    if (filled_ && !isShowingAside()) {
        return *filled_;
    }
    return exactText(0, document()->characterCount() - 1);
}

QString ExactTextEdit::exactText(int from, int to) const {
    return exact_text::read(*document(), from, to);
}

void ExactTextEdit::setExactText(const QString &text) {
    showOwnText();
    pending_->abandonAll();
    history_.clear();
    exact_text::fill(*own_, text);
    // Emptying a document may keep the tables its history grew, so what it held stays counted.
    ownHeldBytes_ += DocumentHistory::estimatedBytes(*own_);
    filled_ = text;
    setTextCursor(QTextCursor(own_.get()));
}

void ExactTextEdit::replaceExactText(const QString &text) {
    showOwnText();
    // The old text is neither removed nor recorded: a fresh document takes its place. It is
    // shown while still empty and filled there, because showing a filled document makes a
    // QTextLayout for each of its blocks, while filling a shown one lays out only the blocks
    // that are painted; so the document that a later command keeps has few layouts to free.
    DocumentHistory::Entry left = leaveOwn();
    QTextDocument &kept = *left.document;
    // What was undone in the old document no longer follows it: this step does.
    kept.clearUndoRedoStacks(QTextDocument::RedoStack);
    // The old document is still shown until showOwn; push keeps it, as the most recent.
    history_.push(std::move(left));
    showOwn({newDocument(), 0, 0});
    dropLayouts(kept);
    // The widget's cursor goes back to the start while the document holds only the first
    // character, break or surrogate pair, and the rest goes in after it: carried along to the
    // end, moving it back would lay out the last block, which may hold most of the text.
    const qsizetype head = exact_text::headLength(text);
    exact_text::fill(*own_, QStringView(text).left(head));
    setTextCursor(QTextCursor(own_.get()));
    exact_text::append(*own_, QStringView(text).mid(head));
    ownHeldBytes_ = DocumentHistory::estimatedBytes(*own_);
    filled_ = text;
    ensureCursorVisible();
}

void ExactTextEdit::makeRoomForReplacement() {
    // replaceExactText keeps the own document, even when the aside one shows.
    history_.makeRoomFor(std::max(ownHeldBytes_, DocumentHistory::estimatedBytes(*own_)));
}

void ExactTextEdit::showAside(const QString &text) {
    if (!aside_) {
        aside_ = newDocument();
    }
    exact_text::fill(*aside_, text);
    if (isShowingAside()) {
        setTextCursor(QTextCursor(aside_.get()));
    } else {
        ownCursor_ = textCursor();
        showDocument(aside_.get(), QTextCursor(aside_.get()));
    }
}

void ExactTextEdit::showOwnText() {
    if (isShowingAside()) {
        showDocument(own_.get(), ownCursor_.isNull() ? QTextCursor(own_.get()) : ownCursor_);
    }
}

bool ExactTextEdit::isShowingAside() const {
    return document() != own_.get();
}

bool ExactTextEdit::isUndoAvailable() const {
    if (document()->isUndoAvailable()) {
        return true;
    }
    if (isShowingAside() || !history_.canStepBack()) {
        return false;
    }
    // A document kept to bound its history ends with the text the shown one starts with: going
    // back to it is a step only if it has one to undo.
    const DocumentHistory::Entry &behind = history_.nearestBehind();
    return !behind.continued || behind.document->isUndoAvailable();
}

bool ExactTextEdit::isRedoAvailable() const {
    if (document()->isRedoAvailable()) {
        return true;
    }
    if (isShowingAside() || !history_.canStepForward()) {
        return false;
    }
    // Likewise forward, past a document kept to bound its history.
    return !ownContinued_ || history_.nearestAhead().canRedoWithin();
}

void ExactTextEdit::undo() {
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

void ExactTextEdit::redo() {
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

void ExactTextEdit::boundOwnHistory() {
    boundQueued_ = false;
    if (isShowingAside() || !pending_->isEmpty() ||
        ownHeldBytes_ - DocumentHistory::estimatedBytes(*own_) <= history_.limits().bytes) {
        return;
    }
    // The shown text goes on in a fresh document, and the one that holds its history is kept as
    // any document a step leaves, within the same limits.
    const QString text = exactText();
    const QTextCursor cursor = textCursor();
    DocumentHistory::Entry left = leaveOwn();
    left.continued = true;
    QTextDocument &kept = *left.document;
    kept.clearUndoRedoStacks(QTextDocument::RedoStack);
    history_.push(std::move(left));
    // Nothing a screen reader hears changes: the same text goes on.
    quietSwap_ = true;
    showOwn({newDocument(), 0, 0});
    quietSwap_ = false;
    dropLayouts(kept);
    exact_text::fill(*own_, text);
    ownHeldBytes_ = DocumentHistory::estimatedBytes(*own_);
    QTextCursor restored(own_.get());
    restored.setPosition(cursor.anchor());
    restored.setPosition(cursor.position(), QTextCursor::KeepAnchor);
    setTextCursor(restored);
}

std::unique_ptr<QTextDocument> ExactTextEdit::newDocument() const {
    auto doc = std::make_unique<QTextDocument>();
    if (const QTextDocument *shown = document()) {
        doc->setDefaultFont(shown->defaultFont());
        doc->setDefaultTextOption(shown->defaultTextOption());
        doc->setDocumentMargin(shown->documentMargin());
    }
    // The layout the base class needs, in place before the document is filled.
    doc->setDocumentLayout(new LongBlockLayout(doc.get()));
    return doc;
}

void ExactTextEdit::dropLayouts(QTextDocument &kept) {
    // Replacing the layout deletes every block's QTextLayout with the old one; the new one makes
    // none until the document is shown again (a stock one would lay a long block out at once).
    // No kept document is shown now: those with no history of their own keep their text alone,
    // and kept among them goes whole, layouts included.
    if (!history_.compact(kept)) {
        kept.setDocumentLayout(new LongBlockLayout(&kept));
    }
}

DocumentHistory::Entry ExactTextEdit::leaveOwn() {
    const QTextCursor cursor = textCursor();
    std::optional<QString> text = std::exchange(filled_, std::nullopt);
    return {std::move(own_), cursor.anchor(), cursor.position(),
            ownHeldBytes_,   ownContinued_,   std::move(text)};
}

void ExactTextEdit::showOwn(DocumentHistory::Entry entry) {
    // own_ was handed on by leaveOwn (or never set): the shown document lives on elsewhere.
    // One kept as its text alone (DocumentHistory::compact) is filled again once shown.
    const bool refill = !entry.document;
    if (refill) {
        entry.document = newDocument();
    }
    own_ = std::move(entry.document);
    ownHeldBytes_ = entry.heldBytes;
    ownContinued_ = entry.continued;
    ownCursor_ = QTextCursor();
    QTextCursor cursor(own_.get());
    if (!refill) {
        cursor.setPosition(entry.anchor);
        cursor.setPosition(entry.position, QTextCursor::KeepAnchor);
    }
    showDocument(own_.get(), cursor);
    if (refill) {
        refillShown(*entry.text, entry.anchor, entry.position);
    }
    filled_ = std::move(entry.text);
    ensureCursorVisible();
}

void ExactTextEdit::refillShown(const QString &text, int anchor, int position) {
    // As replaceExactText fills, so that only the painted blocks are laid out; unwatched, since
    // the document comes back as it was rather than being edited.
    disconnect(own_.get(), &QTextDocument::contentsChange, this, &ExactTextEdit::ownDocumentEdited);
    const qsizetype head = exact_text::headLength(text);
    exact_text::fill(*own_, QStringView(text).left(head));
    setTextCursor(QTextCursor(own_.get()));
    exact_text::append(*own_, QStringView(text).mid(head));
    watchOwnDocument();
    QTextCursor restored(own_.get());
    restored.setPosition(anchor);
    restored.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(restored);
}

void ExactTextEdit::showDocument(QTextDocument *shown, const QTextCursor &cursor) {
    // The document shown until now lives on (kept for undo or redo, or as the area's own text
    // while the aside one shows), or is the base class's own at construction.
    QTextDocument *leaving = document();
    if (leaving != nullptr) {
        disconnect(leaving, &QTextDocument::contentsChange, this,
                   &ExactTextEdit::ownDocumentEdited);
    }
    QPlainTextEdit::setDocument(shown);
    if (shown == nullptr) {
        return;
    }
    if (pending_) {
        // The text a paste or drop on its way was for is no longer the one shown.
        pending_->abandonAll();
    }
    if (leaving != nullptr && !quietSwap_) {
        announceShownTextReplaced(*this);
    }
    if (shown == own_.get()) {
        watchOwnDocument();
    }
    setTextCursor(cursor);
}

void ExactTextEdit::stepShown(void (QPlainTextEdit::*step)()) {
    const bool watched = disconnect(document(), &QTextDocument::contentsChange, this,
                                    &ExactTextEdit::ownDocumentEdited);
    (this->*step)();
    if (watched) {
        filled_.reset();
        watchOwnDocument();
    }
}

void ExactTextEdit::watchOwnDocument() {
    ownBlocks_ = own_->blockCount();
    connect(own_.get(), &QTextDocument::contentsChange, this, &ExactTextEdit::ownDocumentEdited);
}

void ExactTextEdit::ownDocumentEdited(int from, int, int added) {
    filled_.reset();
    // An edit of a document that undo went back to: the documents ahead no longer follow it.
    history_.dropForward();
    const int blocks = own_->blockCount();
    if (own_->isUndoRedoEnabled()) {
        // What the edit's undo records and new text add to the document.
        const int last = own_->characterCount() - 1;
        const int firstBlock = own_->findBlock(std::clamp(from, 0, last)).blockNumber();
        const int lastBlock = own_->findBlock(std::clamp(from + added, 0, last)).blockNumber();
        const int blocksAdded = std::max(0, lastBlock - firstBlock);
        const int blocksRemoved = std::max(0, ownBlocks_ + blocksAdded - blocks);
        ownHeldBytes_ += DocumentHistory::editedBytes(added, blocksAdded, blocksRemoved);
    }
    ownBlocks_ = blocks;
    // Past the limit of what kept documents hold, the shown text's own history is kept as one of
    // them, once the edit is over.
    if (!boundQueued_ &&
        ownHeldBytes_ - DocumentHistory::estimatedBytes(*own_) > history_.limits().bytes) {
        boundQueued_ = true;
        QMetaObject::invokeMethod(this, &ExactTextEdit::boundOwnHistory, Qt::QueuedConnection);
    }
}

void ExactTextEdit::keyPressEvent(QKeyEvent *event) {
    if (textInteractionFlags() & Qt::TextEditable) {
        // By name, so that the keys take the same road as every other undo and redo of the area
        // (through the kept documents too) rather than the base class's, which steps through the
        // shown document's own history only.
        if (isRedoKey(event)) {
            redo();
            event->accept();
            return;
        }
        if (event->matches(QKeySequence::Undo)) {
            undo();
            event->accept();
            return;
        }
        // Qt would insert a block break for Enter and U+2028 for Shift+Enter.
        if (event->matches(QKeySequence::InsertParagraphSeparator) ||
            event->matches(QKeySequence::InsertLineSeparator)) {
            typeExact(u"\r\n");
            event->accept();
            return;
        }
        // Qt would insert such text, but with its breaks normalised.
        const QString text = event->text();
        if (exact_text::containsBreak(text) && qtTypesText(event)) {
            typeExact(text);
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ExactTextEdit::changeEvent(QEvent *event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The base class gives the new font to the shown document only.
        const QFont &shownFont = document()->defaultFont();
        for (QTextDocument *doc : {own_.get(), aside_.get()}) {
            if (doc != nullptr) {
                doc->setDefaultFont(shownFont);
            }
        }
        history_.forEachDocument([&](QTextDocument &doc) { doc.setDefaultFont(shownFont); });
    }
}

void ExactTextEdit::contextMenuEvent(QContextMenuEvent *event) {
    QMenu *menu = createStandardContextMenu(event->pos());
    // The standard menu's Deshacer and Rehacer know only the shown document's own history.
    for (QAction *action : menu->actions()) {
        void (ExactTextEdit::*step)() = nullptr;
        bool available = false;
        if (action->objectName() == QLatin1String("edit-undo")) {
            step = &ExactTextEdit::undo;
            available = isUndoAvailable();
        } else if (action->objectName() == QLatin1String("edit-redo")) {
            step = &ExactTextEdit::redo;
            available = isRedoAvailable();
        } else {
            continue;
        }
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, step);
        action->setEnabled(available);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

QMimeData *ExactTextEdit::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    return exactTextMimeData(exactText(cursor.selectionStart(), cursor.selectionEnd()));
}

bool ExactTextEdit::canInsertFromMimeData(const QMimeData *source) const {
    if (source == nullptr) {
        return false;
    }
    // Asking another program whether it offers text would wait for it, as the context menu's
    // Pegar does: its paste says so itself when nothing comes.
    return otherProgramsX11Selection(*source) || offersText(*source);
}

void ExactTextEdit::insertFromMimeData(const QMimeData *source) {
    if (source == nullptr || !(textInteractionFlags() & Qt::TextEditable)) {
        return;
    }
    if (const std::optional<X11Selection> selection = otherProgramsX11Selection(*source)) {
        // Read without waiting: the text lands where it was asked for once it arrives.
        pending_->start(*selection, 0, textCursor());
        return;
    }
    const OfferedText offered = takeOfferedText(*source);
    if (offered.refusal) {
        emit textRefused(*offered.refusal);
    } else if (!offered.text.isEmpty()) {
        typeExact(offered.text);
    }
}

bool ExactTextEdit::takeX11Drop(QPoint globalPosition, std::uint32_t time, X11DropAnswer answer) {
    if (!isEnabled() || !(textInteractionFlags() & Qt::TextEditable) || isShowingAside()) {
        return false;
    }
    QTextCursor place = cursorForPosition(viewport()->mapFromGlobal(globalPosition));
    pending_->start(X11Selection::Drop, time, std::move(place), std::move(answer));
    return true;
}

bool ExactTextEdit::landPending(QTextCursor &place, const OfferedText &offered, bool dropped) {
    if (offered.refusal) {
        emit textRefused(*offered.refusal);
        return false;
    }
    if (place.document() != own_.get() || isShowingAside() || !isEnabled() ||
        !(textInteractionFlags() & Qt::TextEditable)) {
        emit textRefused(TextRefusal::Superseded);
        return false;
    }
    if (offered.text.isEmpty()) {
        return false;
    }
    insertExact(place, offered.text);
    if (dropped) {
        // As after any drop, the cursor stands after the dropped text.
        setTextCursor(place);
    }
    // Otherwise the area's cursor moved along if it stood where the text went in.
    ensureCursorVisible();
    return true;
}

void ExactTextEdit::typeExact(QStringView text) {
    typeExact(text.toString());
}

void ExactTextEdit::typeExact(const QString &text) {
    QTextCursor cursor = textCursor();
    insertExact(cursor, text);
    // The widget's own cursor stood where the text went in, so the insertion has moved it to
    // the end of the text.
    ensureCursorVisible();
}

void ExactTextEdit::insertExact(QTextCursor &cursor, const QString &text) {
    // Text that takes the place of all of the area's own is all of it afterwards, exactly.
    const bool replacesAll = cursor.document() == own_.get() && !isShowingAside() &&
                             cursor.selectionStart() == 0 &&
                             cursor.selectionEnd() == own_->characterCount() - 1;
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    exact_text::insert(cursor, text);
    cursor.endEditBlock();
    if (replacesAll) {
        // After the edit, which forgot the text the area was filled with.
        filled_ = text;
    }
}

void ExactTextEdit::clearInheritedBreakMark() {
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        return;
    }
    QTextCharFormat format = cursor.charFormat();
    if (!exact_text::clearBreakMark(format)) {
        return;
    }
    // With no selection this sets only the format for the next insertion; the text is untouched.
    setCurrentCharFormat(format);
}
