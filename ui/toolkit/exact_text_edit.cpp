#include "ui/toolkit/exact_text_edit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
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

enum class Break : int { CrLf = 0, Cr, Lf, ParagraphSeparator, BeginningOfFrame, EndOfFrame };
constexpr std::size_t kBreakKinds = 6;

// The property holds the Break as an int. CR LF is stored as no property at all, so a separator
// made by a path that bypasses this class reads as CR LF.
constexpr int kBreakProperty = QTextFormat::UserProperty + 0x4C42;

constexpr char16_t kParagraphSeparator = 0x2029;
constexpr char16_t kBeginningOfFrame = 0xFDD0; // QTextBeginningOfFrame
constexpr char16_t kEndOfFrame = 0xFDD1;       // QTextEndOfFrame

QStringView breakText(Break kind) {
    switch (kind) {
    case Break::CrLf:
        return u"\r\n";
    case Break::Cr:
        return u"\r";
    case Break::Lf:
        return u"\n";
    case Break::ParagraphSeparator:
        return u"\u2029";
    case Break::BeginningOfFrame:
        return u"\uFDD0";
    case Break::EndOfFrame:
        return u"\uFDD1";
    }
    return u"\r\n";
}

Break breakOf(const QTextFormat &separatorFormat) {
    const int value = separatorFormat.intProperty(kBreakProperty);
    if (value <= 0 || value >= static_cast<int>(kBreakKinds)) {
        return Break::CrLf;
    }
    return static_cast<Break>(value);
}

// The offset of the first break character at or after from, or text.size() if none. It runs
// over whole texts, so most characters, those between CR and U+2029, cost two comparisons.
qsizetype nextBreak(QStringView text, qsizetype from) {
    const char16_t *units = text.utf16();
    for (qsizetype i = from; i < text.size(); ++i) {
        const char16_t c = units[i];
        if (c <= u'\r'
                ? (c == u'\r' || c == u'\n')
                : (c >= kParagraphSeparator &&
                   (c == kParagraphSeparator || c == kBeginningOfFrame || c == kEndOfFrame))) {
            return i;
        }
    }
    return text.size();
}

// The kind and length of the break that starts at text[at], which nextBreak found.
int breakAt(QStringView text, qsizetype at, Break &kind) {
    switch (text[at].unicode()) {
    case u'\r':
        if (at + 1 < text.size() && text[at + 1] == u'\n') {
            kind = Break::CrLf;
            return 2;
        }
        kind = Break::Cr;
        return 1;
    case u'\n':
        kind = Break::Lf;
        return 1;
    case kParagraphSeparator:
        kind = Break::ParagraphSeparator;
        return 1;
    case kBeginningOfFrame:
        kind = Break::BeginningOfFrame;
        return 1;
    default:
        kind = Break::EndOfFrame;
        return 1;
    }
}

bool containsBreak(QStringView text) {
    return nextBreak(text, 0) < text.size();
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
    std::array<QTextCharFormat, kBreakKinds> separatorFormats;
    for (std::size_t kind = 0; kind < kBreakKinds; ++kind) {
        separatorFormats[kind] = textFormat;
        if (static_cast<Break>(kind) != Break::CrLf) {
            separatorFormats[kind].setProperty(kBreakProperty, static_cast<int>(kind));
        }
    }

    const auto insertRun = [&](qsizetype from, qsizetype to) {
        if (to > from) {
            // insertText copies the characters, so the run need not be copied first.
            cursor.insertText(QString::fromRawData(text.constData() + from, to - from), textFormat);
        }
    };
    qsizetype runStart = 0;
    for (qsizetype at = nextBreak(text, 0); at < text.size(); at = nextBreak(text, runStart)) {
        Break kind;
        const int length = breakAt(text, at, kind);
        insertRun(runStart, at);
        cursor.insertBlock(blockFormat, separatorFormats[static_cast<std::size_t>(kind)]);
        runStart = at + length;
    }
    insertRun(runStart, text.size());
}

// Whether QPlainTextEdit inserts the text of this key press as typed text (the rule of Qt's
// QInputControl::isAcceptableInput): not for Ctrl and Ctrl+Shift, nor for text that starts with
// a control character other than tab.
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
}

QString ExactTextEdit::exactText() const {
    return exactText(0, document()->characterCount() - 1);
}

void ExactTextEdit::setExactText(const QString &text) {
    QTextDocument *doc = document();
    const bool undoRedo = doc->isUndoRedoEnabled();
    // Turning undo off clears its history, and the insertion records nothing.
    doc->setUndoRedoEnabled(false);
    {
        QTextCursor cursor(doc);
        cursor.beginEditBlock();
        doc->clear();
        insertExact(cursor, text);
        cursor.endEditBlock();
    }
    doc->setUndoRedoEnabled(undoRedo);
    doc->setModified(false);
    setTextCursor(QTextCursor(doc));
}

void ExactTextEdit::replaceExactText(const QString &text) {
    QTextDocument *doc = document();
    {
        QTextCursor cursor(doc);
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        insertExact(cursor, text);
        cursor.endEditBlock();
    }
    setTextCursor(QTextCursor(doc));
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
    const qsizetype separators = raw.count(QChar(kParagraphSeparator));
    if (separators == 0) {
        return raw;
    }

    // The kind of each format of the document, looked up once; a separator's format index is
    // an index into this list.
    const QList<QTextFormat> formats = doc->allFormats();
    std::vector<Break> kinds(static_cast<std::size_t>(formats.size()));
    std::transform(formats.cbegin(), formats.cend(), kinds.begin(), breakOf);

    QString result;
    result.reserve(raw.size() + separators);
    QTextBlock block = doc->findBlock(from);
    int separator = block.position() + block.length() - 1;
    qsizetype copied = 0;
    while (separator < to) {
        const QTextBlock next = block.next();
        const int index = next.charFormatIndex();
        const Break kind = index >= 0 && static_cast<std::size_t>(index) < kinds.size()
                               ? kinds[static_cast<std::size_t>(index)]
                               : Break::CrLf;
        const qsizetype at = separator - from;
        result.append(raw.constData() + copied, at - copied);
        result.append(breakText(kind));
        copied = at + 1;
        block = next;
        separator += block.length();
    }
    result.append(raw.constData() + copied, raw.size() - copied);
    return result;
}

void ExactTextEdit::keyPressEvent(QKeyEvent *event) {
    if (textInteractionFlags() & Qt::TextEditable) {
        // By name, so that the keys take the same road as every other undo and redo of the area
        // rather than the base class's, which goes to the document directly.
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

QMimeData *ExactTextEdit::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    auto *mime = new QMimeData;
    mime->setText(exactText(cursor.selectionStart(), cursor.selectionEnd()));
    return mime;
}

bool ExactTextEdit::canInsertFromMimeData(const QMimeData *source) const {
    return source != nullptr && source->hasText() && !source->text().isEmpty();
}

void ExactTextEdit::insertFromMimeData(const QMimeData *source) {
    if (source == nullptr || !(textInteractionFlags() & Qt::TextEditable) || !source->hasText()) {
        return;
    }
    const QString text = source->text();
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
