// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/exact_text_edit.h"

#include "exact_text.h"
#include "mime_text.h"
#include "shown_text_announcement.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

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
    : QPlainTextEdit(parent) {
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
}

ExactTextEdit::~ExactTextEdit() {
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
    return document()->isUndoAvailable() || (!isShowingAside() && history_.canStepBack());
}

bool ExactTextEdit::isRedoAvailable() const {
    return document()->isRedoAvailable() || (!isShowingAside() && history_.canStepForward());
}

void ExactTextEdit::undo() {
    if (isShowingAside() || own_->isUndoAvailable()) {
        stepShown(&QPlainTextEdit::undo);
    } else if (history_.canStepBack()) {
        DocumentHistory::Entry left = leaveOwn();
        QTextDocument &kept = *left.document;
        showOwn(history_.stepBack(std::move(left)));
        dropLayouts(kept);
    }
}

void ExactTextEdit::redo() {
    if (isShowingAside() || own_->isRedoAvailable()) {
        stepShown(&QPlainTextEdit::redo);
    } else if (history_.canStepForward()) {
        DocumentHistory::Entry left = leaveOwn();
        QTextDocument &kept = *left.document;
        showOwn(history_.stepForward(std::move(left)));
        dropLayouts(kept);
    }
}

std::unique_ptr<QTextDocument> ExactTextEdit::newDocument() const {
    auto doc = std::make_unique<QTextDocument>();
    if (const QTextDocument *shown = document()) {
        doc->setDefaultFont(shown->defaultFont());
        doc->setDefaultTextOption(shown->defaultTextOption());
        doc->setDocumentMargin(shown->documentMargin());
    }
    // The layout the base class needs, in place before the document is filled.
    doc->setDocumentLayout(new QPlainTextDocumentLayout(doc.get()));
    return doc;
}

void ExactTextEdit::dropLayouts(QTextDocument &kept) {
    // Replacing the layout deletes every block's QTextLayout with the old one; the new one makes
    // none until the document is shown again.
    kept.setDocumentLayout(new QPlainTextDocumentLayout(&kept));
}

DocumentHistory::Entry ExactTextEdit::leaveOwn() {
    const QTextCursor cursor = textCursor();
    filled_.reset();
    return {std::move(own_), cursor.anchor(), cursor.position(), ownHeldBytes_};
}

void ExactTextEdit::showOwn(DocumentHistory::Entry entry) {
    // own_ was handed on by leaveOwn (or never set): the shown document lives on elsewhere.
    own_ = std::move(entry.document);
    ownHeldBytes_ = entry.heldBytes;
    ownCursor_ = QTextCursor();
    QTextCursor cursor(own_.get());
    cursor.setPosition(entry.anchor);
    cursor.setPosition(entry.position, QTextCursor::KeepAnchor);
    showDocument(own_.get(), cursor);
    ensureCursorVisible();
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
    if (leaving != nullptr) {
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
    return source != nullptr && offersText(*source);
}

void ExactTextEdit::insertFromMimeData(const QMimeData *source) {
    if (source == nullptr || !(textInteractionFlags() & Qt::TextEditable)) {
        return;
    }
    const OfferedText offered = takeOfferedText(*source);
    if (offered.refusal) {
        emit textRefused(*offered.refusal);
    } else if (!offered.text.isEmpty()) {
        typeExact(offered.text);
    }
}

void ExactTextEdit::typeExact(QStringView text) {
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    exact_text::insert(cursor, text);
    cursor.endEditBlock();
    // The widget's own cursor stood where the text went in, so the insertion has moved it to
    // the end of the text.
    ensureCursorVisible();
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
