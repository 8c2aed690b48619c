// SPDX-License-Identifier: GPL-3.0-or-later
#include "exact_text.h"

#include "format_index.h"
#include "line_breaks/line_breaks.h"

#include <QTextBlock>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <vector>

// The separator that ends a block is the character just before the next block; its format is
// what QTextBlock::charFormat() of that next block returns. Its kind is a property of that char
// format. (A block format would not do: when a whole block is deleted, Qt keeps the following
// block's format in place of the deleted one's.)

namespace exact_text {

namespace {

using line_breaks::Kind;

// The separator's format holds its Kind as an int under this property. Qt leaves the properties
// from UserProperty on to applications; the offset spells "LB" (line break), so the tag is plain
// in a dump of a format and clear of the small offsets other code takes first. CR LF is stored
// as no property at all, so a separator made by a path that bypasses this module reads as CR LF.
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

// The kind of the separator at each of the given offsets from the document position from, in
// one search of the document's fragments each (format_index.h), on the document's own thread:
// Qt documents QTextDocument as reentrant, not as safe to read from two threads at once.
std::vector<Kind> separatorKinds(QTextDocument &document, int from,
                                 const std::vector<int> &separators,
                                 const std::vector<Kind> &formatKinds) {
    FormatIndexProbe probe(&document);
    std::vector<Kind> kinds(separators.size());
    for (std::size_t i = 0; i < separators.size(); ++i) {
        const int index = probe.at(from + separators[i]);
        kinds[i] = index >= 0 && static_cast<std::size_t>(index) < formatKinds.size()
                       ? formatKinds[static_cast<std::size_t>(index)]
                       : Kind::CrLf;
    }
    return kinds;
}

// Counts the CR LF pairs that start in text[from, to): each is one position of the document, two
// code units of its exact text. Written to run over whole texts at memory speed.
qsizetype pairsStartingIn(QStringView text, qsizetype from, qsizetype to) {
    const char16_t *units = text.utf16();
    const qsizetype last = std::min(to, text.size() - 1);
    qsizetype pairs = 0;
    for (qsizetype i = from; i < last; ++i) {
        pairs += static_cast<qsizetype>((units[i] == u'\r') & (units[i + 1] == u'\n'));
    }
    return pairs;
}

// Walks an exact text on from the offset at, which holds the document position position, to the
// offset of the position target, or to the text's end; both are updated. An offset holds the
// position of the characters before it, a CR LF pair counting once, so the offset found is never
// between a CR and its LF.
void walkTo(QStringView text, qsizetype &at, qsizetype &position, qsizetype target) {
    constexpr qsizetype kStretch = 4096;
    const char16_t *units = text.utf16();
    while (position < target && at < text.size()) {
        const qsizetype end = std::min(at + kStretch, text.size());
        const qsizetype after = position + (end - at) - pairsStartingIn(text, at, end);
        if (after < target) {
            at = end;
            position = after;
            continue;
        }
        while (position < target && at < text.size()) {
            const bool pair = units[at] == u'\r' && at + 1 < text.size() && units[at + 1] == u'\n';
            at += pair ? 2 : 1;
            ++position;
        }
    }
}

// A document's whole exact text as some time ago, and how much of its head and tail the edits
// since have left as they were. Its document, as its parent, tells it each edit.
class KeptText final : public QObject {
public:
    static constexpr const char *kName = "exact_text::KeptText";

    explicit KeptText(QTextDocument &document)
        : QObject(&document)
        , document_(document) {
        setObjectName(QString::fromLatin1(kName));
        connect(&document, &QTextDocument::contentsChange, this, &KeptText::edited);
    }

    static KeptText *of(QTextDocument &document) {
        return dynamic_cast<KeptText *>(
            document.findChild<QObject *>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly));
    }

    static KeptText &on(QTextDocument &document) {
        KeptText *kept = of(document);
        return kept != nullptr ? *kept : *new KeptText(document);
    }

    // text is the document's whole exact text now, length positions long.
    void keep(const QString &text, int length) {
        text_ = text;
        textLength_ = length;
        documentLength_ = length;
        head_ = length;
        tail_ = length;
    }

    QString read() {
        const int length = document_.characterCount() - 1;
        if (documentLength_ == length) {
            if (head_ == textLength_ && tail_ == textLength_ && length == textLength_) {
                return text_;
            }
            if (head_ + tail_ > 0) {
                if (std::optional<QString> spliced = splice(length)) {
                    keep(*spliced, length);
                    return text_;
                }
            }
        }
        keep(exact_text::read(document_, 0, length), length);
        return text_;
    }

private:
    // The kept head, the changed stretch read afresh and the kept tail; none when the kept text's
    // positions do not add up to what the document had when it was kept (two breaks that read
    // out as CR then LF, which the text alone takes for one CR LF).
    std::optional<QString> splice(int length) const {
        const QStringView kept(text_);
        qsizetype at = 0;
        qsizetype position = 0;
        walkTo(kept, at, position, head_);
        const qsizetype headEnd = at;
        walkTo(kept, at, position, textLength_ - tail_);
        const qsizetype tailStart = at;
        walkTo(kept, at, position, std::numeric_limits<qsizetype>::max());
        if (position != textLength_ || headEnd > tailStart) {
            return std::nullopt;
        }
        const QString changed = exact_text::read(document_, head_, length - tail_);
        QString whole(headEnd + changed.size() + (kept.size() - tailStart), Qt::Uninitialized);
        QChar *out = whole.data();
        out = std::copy(kept.begin(), kept.begin() + headEnd, out);
        out = std::copy(changed.begin(), changed.end(), out);
        std::copy(kept.begin() + tailStart, kept.end(), out);
        return whole;
    }

    // Qt tells an edit as the stretch [from, from + removed) of the document before it taking new
    // characters; a document-wide edit may count the closing separator too. Whatever lies before
    // the stretch and after it is as it was.
    void edited(int from, int removed, int) {
        if (documentLength_ < 0) {
            return;
        }
        const int length = document_.characterCount() - 1;
        const qint64 start = std::clamp<qint64>(from, 0, documentLength_);
        const qint64 end = std::clamp<qint64>(qint64{from} + removed, start, documentLength_);
        const qint64 kept = documentLength_ - end;
        if (length < start + kept) {
            // Not an edit as Qt tells them: nothing of the kept text is taken.
            head_ = 0;
            tail_ = 0;
        } else {
            head_ = std::min<qint64>(head_, start);
            tail_ = std::min<qint64>(tail_, kept);
        }
        documentLength_ = length;
    }

    QTextDocument &document_;
    QString text_;
    int textLength_ = 0;      // in document positions
    int documentLength_ = -1; // the document's, after the last edit told; -1 before a keep
    qint64 head_ = 0;         // positions at the start of the document and of text_ that agree
    qint64 tail_ = 0;         // positions at the end of each that agree
};

// An edit that undo does not record, on a cursor at the start of the document.
template <class Edit>
void unrecorded(QTextDocument &document, Edit edit) {
    const bool undoRedo = document.isUndoRedoEnabled();
    // Turning undo off clears its history, and the edit records nothing.
    document.setUndoRedoEnabled(false);
    {
        QTextCursor cursor(&document);
        cursor.beginEditBlock();
        edit(cursor);
        cursor.endEditBlock();
    }
    document.setUndoRedoEnabled(undoRedo);
    document.setModified(false);
}

} // namespace

// QTextCursor::insertText turns each break into a separator of the format it inserts with, and
// does so faster than a call per line. So each stretch whose breaks are all of one kind goes in
// by one call, in that kind's format: its characters carry the kind's mark too, which nothing
// reads (only separators' marks are read, and the widget drops a mark its cursor would pass on
// to text typed past this module, see clearBreakMark).
void insert(QTextCursor &cursor, QStringView text) {
    // A cursor at the start of an empty line reports the separator before it as its format.
    QTextCharFormat base = cursor.charFormat();
    clearBreakMark(base);
    std::array<QTextCharFormat, line_breaks::kTable.size()> formats;
    for (std::size_t kind = 0; kind < formats.size(); ++kind) {
        formats[kind] = base;
        if (static_cast<Kind>(kind) != Kind::CrLf) {
            formats[kind].setProperty(kBreakProperty, static_cast<int>(kind));
        }
    }
    const auto insertStretch = [&](qsizetype from, qsizetype to, Kind kind) {
        if (to > from) {
            // insertText copies the characters, so the stretch need not be copied first.
            cursor.insertText(QString::fromRawData(text.constData() + from, to - from),
                              formats[static_cast<std::size_t>(kind)]);
        }
    };
    qsizetype stretchStart = 0;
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
}

void fill(QTextDocument &document, QStringView text) {
    unrecorded(document, [&](QTextCursor &cursor) {
        // Clearing reports the removal of one character even from an empty document, which a
        // screen reader would hear of as text deleted that was never there.
        if (!document.isEmpty()) {
            document.clear();
        }
        insert(cursor, text);
    });
}

void append(QTextDocument &document, QStringView text) {
    unrecorded(document, [&](QTextCursor &cursor) {
        cursor.movePosition(QTextCursor::End);
        insert(cursor, text);
    });
}

qsizetype headLength(QStringView text) {
    if (text.isEmpty()) {
        return 0;
    }
    if (nextBreak(text, 0) == 0) {
        return static_cast<qsizetype>(breakAt(text, 0).length);
    }
    return text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate() ? 2 : 1;
}

bool containsBreak(QStringView text) {
    return nextBreak(text, 0) < text.size();
}

qsizetype breakCount(QStringView text) {
    qsizetype count = 0;
    for (qsizetype at = nextBreak(text, 0); at < text.size(); at = nextBreak(text, at)) {
        ++count;
        at += std::max<qsizetype>(1, breakAt(text, at).length);
    }
    return count;
}

bool clearBreakMark(QTextCharFormat &format) {
    if (!format.hasProperty(kBreakProperty)) {
        return false;
    }
    format.clearProperty(kBreakProperty);
    return true;
}

QString read(QTextDocument &document, int from, int to) {
    // The last position is the document's closing separator, which is not part of the text.
    const int end = document.characterCount() - 1;
    from = std::clamp(from, 0, end);
    to = std::clamp(to, 0, end);
    if (from >= to) {
        return {};
    }

    // Raw characters, separators as U+2029. toRawText walks the document faster than a
    // selection does, so it pays off once the range is most of the document.
    QString raw;
    if (to - from > end / 2) {
        raw = document.toRawText();
        if (from != 0 || to != end) {
            raw = raw.mid(from, to - from);
        }
    } else {
        QTextCursor range(&document);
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
    const QList<QTextFormat> formats = document.allFormats();
    std::vector<Kind> formatKinds(static_cast<std::size_t>(formats.size()));
    std::transform(formats.cbegin(), formats.cend(), formatKinds.begin(), breakOf);
    std::vector<int> separators;
    for (; separator >= 0; separator = raw.indexOf(QChar(kParagraphSeparator), separator + 1)) {
        separators.push_back(static_cast<int>(separator));
    }
    const std::vector<Kind> kinds = separatorKinds(document, from, separators, formatKinds);

    // Each separator becomes at most two characters.
    QString result(raw.size() + static_cast<qsizetype>(separators.size()), Qt::Uninitialized);
    const QChar *source = raw.constData();
    QChar *out = result.data();
    qsizetype copied = 0;
    for (std::size_t i = 0; i < separators.size(); ++i) {
        out = std::copy(source + copied, source + separators[i], out);
        const QStringView text = breakText(kinds[i]);
        out = std::copy(text.begin(), text.end(), out);
        copied = separators[i] + 1;
    }
    out = std::copy(source + copied, source + raw.size(), out);
    result.truncate(out - result.constData());
    return result;
}

void keep(QTextDocument &document, const QString &text) {
    KeptText::on(document).keep(text, document.characterCount() - 1);
}

void forget(QTextDocument &document) {
    delete KeptText::of(document);
}

QString readWhole(QTextDocument &document) {
    return KeptText::on(document).read();
}

} // namespace exact_text
