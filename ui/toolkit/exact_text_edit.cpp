// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/exact_text_edit.h"

#include "ui/toolkit/line_breaks.h"
#include "ui/toolkit/mime_text.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

// How the text is kept: QTextCursor::insertText turns CR LF, lone CR, lone LF, U+2029, U+FDD0
// and U+FDD1 each into one block separator and stores every other code unit as itself. So the
// document holds every character as itself except those six, and each separator records which
// of them it was as a property of its own char format. The document keeps a char format on each
// separator character and moves it with the separator through deletions and merges; its undo
// stack records removed fragments with their formats, so undo and redo restore breaks exactly
// without any bookkeeping here. (A block format would not do: when a whole block is deleted,
// Qt keeps the following block's format in place of the deleted one's.)
//
// The separator that ends a block is the character just before the next block; its format is
// what QTextBlock::charFormat() of that next block returns.

namespace {

using line_breaks::Kind;

// The separator's format holds its Kind as an int under this property. Qt leaves the properties
// from UserProperty on to applications; the offset spells "LB" (line break), so the tag is plain
// in a dump of a format and clear of the small offsets other code takes first. CR LF is stored
// as no property at all, so a separator made by a path that bypasses this class reads as CR LF.
constexpr int kLineBreakTag = 0x4C42;
constexpr int kBreakProperty = QTextFormat::UserProperty + kLineBreakTag;

constexpr char16_t kParagraphSeparator = 0x2029;

Kind breakOf(const QTextFormat &separatorFormat) {
    const int value = separatorFormat.intProperty(kBreakProperty);
    if (value <= 0 || value >= static_cast<int>(line_breaks::kTable.size())) {
        return Kind::CrLf;
    }
    return static_cast<Kind>(value);
}

// Tells the format index of the character at a position with one search of the document's
// fragments. Qt offers that search to document layouts only; the public route, a block's
// charFormatIndex, first finds the block's position, which costs as much again, and reading a
// ciphertext out asks for the format of every one of its line breaks. A layout made for the
// document but not installed in it reads the document without changing it.
class FormatProbe final : public QPlainTextDocumentLayout {
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;
    int formatIndexAt(int position) { return formatIndex(position); }
};

QStringView breakText(Kind kind) {
    const std::u16string_view text = line_breaks::text(kind);
    return QStringView(text.data(), static_cast<qsizetype>(text.size()));
}

// The offset of the first break character at or after from, or text.size() if none. It runs
// over whole texts, so most characters, those between the table's low and high ends, cost two
// comparisons.
qsizetype nextBreak(QStringView text, qsizetype from) {
    const char16_t *units = text.utf16();
    for (qsizetype i = from; i < text.size(); ++i) {
        const char16_t c = units[i];
        if ((c <= line_breaks::kLowest || c >= line_breaks::kHighest) &&
            line_breaks::startsBreak(c)) {
            return i;
        }
    }
    return text.size();
}

// The kind and length of the break that starts at text[at], which nextBreak found.
line_breaks::Found breakAt(QStringView text, qsizetype at) {
    const std::u16string_view units(text.utf16(), static_cast<std::size_t>(text.size()));
    return line_breaks::breakAt(units, static_cast<std::size_t>(at));
}

bool containsBreak(QStringView text) {
    return nextBreak(text, 0) < text.size();
}

// The format of each kind of separator: the base format, marked with its kind (CR LF unmarked).
using BreakFormats = std::array<QTextCharFormat, line_breaks::kTable.size()>;
BreakFormats breakFormats(const QTextCharFormat &base) {
    BreakFormats formats;
    for (std::size_t kind = 0; kind < formats.size(); ++kind) {
        formats[kind] = base;
        if (static_cast<Kind>(kind) != Kind::CrLf) {
            formats[kind].setProperty(kBreakProperty, static_cast<int>(kind));
        }
    }
    return formats;
}

// Inserts text at the cursor, which has no selection. The caller holds an edit block open, so
// the document lays out and signals once for the whole insertion. One insertText call per run
// between breaks and one insertBlock per break: insertText would split the runs at the same
// places itself, so this costs no more than inserting the whole text in one call.
void insertExact(QTextCursor &cursor, QStringView text) {
    // A cursor at the start of an empty line reports the separator before it as its format.
    QTextCharFormat textFormat = cursor.charFormat();
    textFormat.clearProperty(kBreakProperty);
    const QTextBlockFormat blockFormat = cursor.blockFormat();
    const BreakFormats separatorFormats = breakFormats(textFormat);

    const auto insertRun = [&](qsizetype from, qsizetype to) {
        if (to > from) {
            // insertText copies the characters, so the run need not be copied first.
            cursor.insertText(QString::fromRawData(text.constData() + from, to - from), textFormat);
        }
    };
    qsizetype runStart = 0;
    for (qsizetype at = nextBreak(text, 0); at < text.size(); at = nextBreak(text, runStart)) {
        const line_breaks::Found found = breakAt(text, at);
        insertRun(runStart, at);
        cursor.insertBlock(blockFormat, separatorFormats[static_cast<std::size_t>(found.kind)]);
        runStart = at + static_cast<qsizetype>(found.length);
    }
    insertRun(runStart, text.size());
}

// Fills the document with the text in one edit that undo does not record, after which its undo
// history is empty.
//
// QTextCursor::insertText turns each break into a separator of the format it inserts with, and
// does so faster than a call per line. So each stretch whose breaks are all of one kind goes in
// by one call, in that kind's format: its characters carry the kind's mark too, which nothing
// reads (only separators' marks are read, and the cursor drops a mark it would pass on to typed
// text, see clearInheritedBreakMark). A text whose breaks are all CR LF takes one call.
//
// headIn, if given, runs between two edits: after the first one, which puts in only the first
// character, break or surrogate pair, and before the rest goes in after it.
void fillExact(QTextDocument &doc, QStringView text, const std::function<void()> &headIn = {}) {
    const bool undoRedo = doc.isUndoRedoEnabled();
    // Turning undo off clears its history, and the insertion records nothing.
    doc.setUndoRedoEnabled(false);
    {
        QTextCursor cursor(&doc);
        cursor.beginEditBlock();
        doc.clear();
        const BreakFormats formats = breakFormats(QTextCharFormat());
        const auto insertStretch = [&](qsizetype from, qsizetype to, Kind kind) {
            if (to > from) {
                cursor.insertText(QString::fromRawData(text.constData() + from, to - from),
                                  formats[static_cast<std::size_t>(kind)]);
            }
        };
        qsizetype stretchStart = 0;
        if (headIn) {
            const qsizetype first = nextBreak(text, 0);
            const Kind firstKind = first < text.size() ? breakAt(text, first).kind : Kind::CrLf;
            qsizetype head = std::min<qsizetype>(text.size(), 1);
            if (first == 0) {
                head = static_cast<qsizetype>(breakAt(text, 0).length);
            } else if (head == 1 && text.size() > 1 && text[0].isHighSurrogate() &&
                       text[1].isLowSurrogate()) {
                head = 2;
            }
            // The head is the start of the first stretch, in the same format.
            insertStretch(0, head, firstKind);
            cursor.endEditBlock();
            headIn();
            cursor.beginEditBlock();
            stretchStart = head;
        }
        Kind stretchKind = Kind::CrLf;
        bool anyBreak = false;
        for (qsizetype at = nextBreak(text, 0); at < text.size();) {
            const line_breaks::Found found = breakAt(text, at);
            if (anyBreak && found.kind != stretchKind) {
                insertStretch(stretchStart, at, stretchKind);
                stretchStart = at;
            }
            stretchKind = found.kind;
            anyBreak = true;
            at = nextBreak(text, at + static_cast<qsizetype>(found.length));
        }
        insertStretch(stretchStart, text.size(), stretchKind);
        cursor.endEditBlock();
    }
    doc.setUndoRedoEnabled(undoRedo);
    doc.setModified(false);
}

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
    // The area's documents are its own, so that replacing one keeps it for undo.
    showOwn({newDocument(), 0, 0});
}

ExactTextEdit::~ExactTextEdit() {
    // The base class still points at the shown document, which the members own and delete
    // before the base class is destroyed.
    QScopedValueRollback<bool> stepping(stepping_, true);
    QPlainTextEdit::setDocument(nullptr);
}

QString ExactTextEdit::exactText() const {
    return exactText(0, document()->characterCount() - 1);
}

void ExactTextEdit::setExactText(const QString &text) {
    showOwnText();
    history_.clear();
    {
        QScopedValueRollback<bool> stepping(stepping_, true);
        fillExact(*own_, text);
    }
    // Emptying a document may keep the tables its history grew, so what it held stays counted.
    ownHeldBytes_ += DocumentHistory::estimatedBytes(*own_);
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
    {
        QScopedValueRollback<bool> stepping(stepping_, true);
        // The widget's cursor goes back to the start while the document holds only the first
        // character or break, and the rest goes in after it: carried along to the end, moving it
        // back would lay out the last block, which may hold most of the text.
        fillExact(*own_, text, [this] { setTextCursor(QTextCursor(own_.get())); });
    }
    ownHeldBytes_ = DocumentHistory::estimatedBytes(*own_);
    ensureCursorVisible();
}

void ExactTextEdit::showAside(const QString &text) {
    if (!aside_) {
        aside_ = newDocument();
    }
    fillExact(*aside_, text);
    if (!isShowingAside()) {
        QScopedValueRollback<bool> stepping(stepping_, true);
        ownCursor_ = textCursor();
        QPlainTextEdit::setDocument(aside_.get());
    }
    setTextCursor(QTextCursor(aside_.get()));
}

void ExactTextEdit::showOwnText() {
    if (!isShowingAside()) {
        return;
    }
    QScopedValueRollback<bool> stepping(stepping_, true);
    QPlainTextEdit::setDocument(own_.get());
    setTextCursor(ownCursor_.isNull() ? QTextCursor(own_.get()) : ownCursor_);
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
        QScopedValueRollback<bool> stepping(stepping_, true);
        QPlainTextEdit::undo();
    } else if (history_.canStepBack()) {
        DocumentHistory::Entry left = leaveOwn();
        QTextDocument &kept = *left.document;
        showOwn(history_.stepBack(std::move(left)));
        dropLayouts(kept);
    }
}

void ExactTextEdit::redo() {
    if (isShowingAside() || own_->isRedoAvailable()) {
        QScopedValueRollback<bool> stepping(stepping_, true);
        QPlainTextEdit::redo();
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
    return {std::move(own_), cursor.anchor(), cursor.position(), ownHeldBytes_};
}

void ExactTextEdit::showOwn(DocumentHistory::Entry entry) {
    QScopedValueRollback<bool> stepping(stepping_, true);
    // own_ was handed on by leaveOwn (or never set): the shown document lives on elsewhere.
    own_ = std::move(entry.document);
    ownHeldBytes_ = entry.heldBytes;
    ownBlocks_ = own_->blockCount();
    connect(own_.get(), &QTextDocument::contentsChange, this, &ExactTextEdit::ownDocumentEdited,
            Qt::UniqueConnection);
    QPlainTextEdit::setDocument(own_.get());
    ownCursor_ = QTextCursor();
    QTextCursor cursor(own_.get());
    cursor.setPosition(entry.anchor);
    cursor.setPosition(entry.position, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void ExactTextEdit::ownDocumentEdited(int from, int, int added) {
    if (sender() != own_.get()) {
        return;
    }
    const int blocks = own_->blockCount();
    if (!stepping_) {
        // An edit of a document that undo went back to: the documents ahead no longer follow it.
        history_.dropForward();
        // What the edit's undo records and new text add to the document. Undo and redo steps
        // add nothing: they move between records that exist and text the buffer holds.
        const int last = own_->characterCount() - 1;
        const int firstBlock = own_->findBlock(std::clamp(from, 0, last)).blockNumber();
        const int lastBlock = own_->findBlock(std::clamp(from + added, 0, last)).blockNumber();
        const int blocksAdded = std::max(0, lastBlock - firstBlock);
        const int blocksRemoved = std::max(0, ownBlocks_ + blocksAdded - blocks);
        ownHeldBytes_ += DocumentHistory::editedBytes(added, blocksAdded, blocksRemoved);
    }
    ownBlocks_ = blocks;
}

QString ExactTextEdit::exactText(int from, int to) const {
    QTextDocument *doc = document();
    // The last position is the document's closing separator, which is not part of the text.
    const int end = doc->characterCount() - 1;
    from = std::clamp(from, 0, end);
    to = std::clamp(to, 0, end);
    if (from >= to) {
        return {};
    }

    // Raw characters, separators as U+2029. toRawText walks the document faster than a
    // selection does, so it pays off once the range is most of the document.
    QString raw;
    if (to - from > end / 2) {
        raw = doc->toRawText();
        if (from != 0 || to != end) {
            raw = raw.mid(from, to - from);
        }
    } else {
        QTextCursor range(doc);
        range.setPosition(from);
        range.setPosition(to, QTextCursor::KeepAnchor);
        raw = range.selectedText();
    }
    qsizetype separator = raw.indexOf(QChar(kParagraphSeparator));
    if (separator < 0) {
        return raw;
    }

    // The kind of each format of the document, looked up once; a separator's format index is
    // an index into this list.
    const QList<QTextFormat> formats = doc->allFormats();
    std::vector<Kind> kinds(static_cast<std::size_t>(formats.size()));
    std::transform(formats.cbegin(), formats.cend(), kinds.begin(), breakOf);
    FormatProbe probe(doc);
    const auto kindAt = [&](int position) {
        const int index = probe.formatIndexAt(position);
        return index >= 0 && static_cast<std::size_t>(index) < kinds.size()
                   ? kinds[static_cast<std::size_t>(index)]
                   : Kind::CrLf;
    };

    // Each separator becomes at most two characters, and the range holds at most one separator
    // per block.
    const qsizetype mostSeparators = std::min<qsizetype>(raw.size(), doc->blockCount());
    QString result(raw.size() + mostSeparators, Qt::Uninitialized);
    const QChar *source = raw.constData();
    QChar *out = result.data();
    qsizetype copied = 0;
    while (separator >= 0) {
        out = std::copy(source + copied, source + separator, out);
        const QStringView text = breakText(kindAt(from + static_cast<int>(separator)));
        out = std::copy(text.begin(), text.end(), out);
        copied = separator + 1;
        separator = raw.indexOf(QChar(kParagraphSeparator), copied);
    }
    out = std::copy(source + copied, source + raw.size(), out);
    result.truncate(out - result.constData());
    return result;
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
        if (containsBreak(text) && qtTypesText(event)) {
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
    auto *mime = new QMimeData;
    mime->setText(exactText(cursor.selectionStart(), cursor.selectionEnd()));
    return mime;
}

bool ExactTextEdit::canInsertFromMimeData(const QMimeData *source) const {
    return source != nullptr && offersText(*source);
}

void ExactTextEdit::insertFromMimeData(const QMimeData *source) {
    if (source == nullptr || !(textInteractionFlags() & Qt::TextEditable)) {
        return;
    }
    const QString text = offeredText(*source);
    if (!text.isEmpty()) {
        typeExact(text);
    }
}

void ExactTextEdit::typeExact(QStringView text) {
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    insertExact(cursor, text);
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
    if (!format.hasProperty(kBreakProperty)) {
        return;
    }
    format.clearProperty(kBreakProperty);
    // With no selection this sets only the format for the next insertion; the text is untouched.
    setCurrentCharFormat(format);
}
