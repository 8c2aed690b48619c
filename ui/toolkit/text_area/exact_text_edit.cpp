// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_area/exact_text_edit.h"

#include "accessibility/accessibility_layer.h"
#include "area_documents.h"
#include "editing_keys.h"
#include "exact_text.h"
#include "other_programs/exact_text_mime_data.h"
#include "other_programs/offered_text.h"
#include "other_programs/pending_texts.h"
#include "other_programs/x11_drops.h"
#include "other_programs/x11_offered_text.h"
#include "text_area/busy_cursor.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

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
    AreaDocuments::Hooks hooks;
    hooks.shownReplaced = [this] {
        // Texts on their way were for the text shown until now.
        if (pending_) {
            pending_->abandonAll();
        }
    };
    hooks.textOnItsWay = [this] { return !pending_->isEmpty(); };
    documents_ = std::make_unique<AreaDocuments>(*this, std::move(hooks));
    takeX11DropsOn(this, [this](QPoint globalPosition, std::uint32_t time, X11DropAnswer answer) {
        return takeX11Drop(globalPosition, time, std::move(answer));
    });
}

ExactTextEdit::~ExactTextEdit() {
    // Texts on their way land nowhere; the reads end at once.
    pending_.reset();
    // Before the base class, which still points at the shown document.
    documents_.reset();
}

QString ExactTextEdit::exactText() const {
    if (const QString *filled = documents_->rememberedOwnText()) {
        return *filled;
    }
    return exact_text::readWhole(*document());
}

QString ExactTextEdit::exactText(int from, int to) const {
    // All of it (Ctrl+A, then a copy or a drag): the whole text as known, read out only where
    // the edits changed it.
    if (from <= 0 && to >= document()->characterCount() - 1) {
        return exactText();
    }
    return exact_text::read(*document(), from, to);
}

void ExactTextEdit::setExactText(const QString &text) {
    pending_->abandonAll();
    documents_->fillOwn(text);
}

void ExactTextEdit::replaceExactText(const QString &text) {
    documents_->replaceOwn(text);
}

void ExactTextEdit::makeRoomForReplacement() {
    documents_->makeRoomForReplacement();
}

void ExactTextEdit::showAside(const QString &text) {
    documents_->showAside(text);
}

void ExactTextEdit::showOwnText() {
    documents_->showOwnText();
}

bool ExactTextEdit::isShowingAside() const {
    return documents_->isShowingAside();
}

bool ExactTextEdit::isUndoAvailable() const {
    return documents_->isUndoAvailable();
}

bool ExactTextEdit::isRedoAvailable() const {
    return documents_->isRedoAvailable();
}

const DocumentHistory &ExactTextEdit::history() const {
    return documents_->history();
}

void ExactTextEdit::setHistoryLimits(DocumentHistory::Limits limits) {
    documents_->setHistoryLimits(limits);
}

// A text on its way lands nowhere once an edit is undone or redone: its place moves with the
// text that undo and redo put back or take away, which may be the very text it was asked after.
void ExactTextEdit::undo() {
    if (documents_->isUndoAvailable()) {
        pending_->abandonAll(TextRefusal::Undone);
    }
    documents_->undo();
}

void ExactTextEdit::redo() {
    if (documents_->isRedoAvailable()) {
        pending_->abandonAll(TextRefusal::Undone);
    }
    documents_->redo();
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
        documents_->followFont(document()->defaultFont());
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
    if (place.document() != &documents_->own() || isShowingAside() || !isEnabled() ||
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

namespace {

// A text of fewer units goes in before anyone would notice; a million lines take seconds.
constexpr qsizetype kBusyFrom = 256 * 1024;

} // namespace

void ExactTextEdit::insertExact(QTextCursor &cursor, const QString &text) {
    const BusyCursor busy(text.size() >= kBusyFrom);
    QTextDocument &own = documents_->own();
    if (cursor.document() == &own && documents_->editOutgrowsHistory(text)) {
        // The edit would be kept whole for undo and then the whole text filled into a fresh
        // document: the fresh document is filled once instead.
        cursor = documents_->replaceOwnPart(cursor.selectionStart(), cursor.selectionEnd(), text);
        return;
    }
    // Text that takes the place of all of the area's own is all of it afterwards, exactly.
    const bool replacesAll = cursor.document() == &own && !isShowingAside() &&
                             cursor.selectionStart() == 0 &&
                             cursor.selectionEnd() == own.characterCount() - 1;
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    exact_text::insert(cursor, text);
    cursor.endEditBlock();
    if (replacesAll) {
        // After the edit, which forgot the text the area was filled with.
        documents_->rememberOwnText(text);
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
