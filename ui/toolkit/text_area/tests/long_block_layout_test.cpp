// SPDX-License-Identifier: GPL-3.0-or-later
// The area's document layout against Qt's own: every block of texts of many kinds wraps into the
// same lines at several widths, before and after an edit, and a long block is laid out only when
// its geometry is asked for.
#include "cipher_test_support/printers.h"
#include "long_block_layout.h"

#include <QFont>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

QString repeated(const QString &piece, int length) {
    QString text;
    while (text.size() < length) {
        text += piece;
    }
    return text;
}

// A line of words of lengths 1 to 13 with varied spaces, no break opportunity longer than that.
QString words(int length) {
    QString text;
    for (int i = 0; text.size() < length; ++i) {
        text += QString(1 + i * 7 % 13, QChar(u'a' + i % 26));
        text += i % 11 == 0 ? QStringLiteral("  ") : QStringLiteral(" ");
    }
    return text;
}

QString hexDigits(int length) {
    QString text;
    for (int i = 0; text.size() < length; ++i) {
        text += QChar(u"0123456789abcdef"[(i * 7 + i / 16) % 16]);
    }
    return text;
}

// Where each line of a block starts and how long it is, and the block's line count.
struct Lines {
    std::vector<int> starts, lengths;
    int count = 0;
    bool operator==(const Lines &other) const {
        return starts == other.starts && lengths == other.lengths && count == other.count;
    }
};

Lines linesOf(const QTextBlock &block) {
    Lines lines;
    const QTextLayout *layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
        lines.starts.push_back(layout->lineAt(i).textStart());
        lines.lengths.push_back(layout->lineAt(i).textLength());
    }
    lines.count = block.lineCount();
    return lines;
}

std::ostream &operator<<(std::ostream &out, const Lines &lines) {
    out << lines.count << " lines:";
    for (std::size_t i = 0; i < lines.starts.size() && i < 40; ++i) {
        out << ' ' << lines.starts[i] << '+' << lines.lengths[i];
    }
    return out;
}

// A document shown in a view of the given width, which sets its layout's text width, wrapping
// as the text area wraps.
struct View {
    QTextDocument document;
    QPlainTextEdit edit;
    // With Qt's layout, or with the area's.
    View(bool stock, int width) {
        document.setDefaultFont(QFont(QStringLiteral("Courier New"), 10));
        document.setDocumentLayout(stock ? new QPlainTextDocumentLayout(&document)
                                         : new LongBlockLayout(&document));
        edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        edit.resize(width, 120);
        edit.setDocument(&document);
        edit.show();
    }
};

void expectSameLines(QTextDocument &stock, QTextDocument &ours) {
    ASSERT_EQ(stock.blockCount(), ours.blockCount());
    for (QTextBlock s = stock.firstBlock(), o = ours.firstBlock(); s.isValid();
         s = s.next(), o = o.next()) {
        // Asked for its geometry, as the view asks before it paints, each lays the block out.
        const QRectF stockRect = stock.documentLayout()->blockBoundingRect(s);
        const QRectF ourRect = ours.documentLayout()->blockBoundingRect(o);
        EXPECT_EQ(linesOf(o), linesOf(s)) << "block " << s.blockNumber();
        EXPECT_EQ(ourRect, stockRect) << "block " << s.blockNumber();
    }
    EXPECT_EQ(ours.lineCount(), stock.lineCount());
}

struct WrapCase {
    std::string name;
    QString text;
};

void PrintTo(const WrapCase &row, std::ostream *out) {
    *out << row.name << ", " << row.text.size() << " code units";
}

class LongBlockWrap : public testing::TestWithParam<WrapCase> {};

TEST_P(LongBlockWrap, GivesTheLinesOfQtsOwnLayoutAtEveryWidthAndAfterAnEdit) {
    const QString &text = GetParam().text;
    ASSERT_GT(text.size(), LongBlockLayout::kLongBlock);
    // Narrow, the area's own width, and wide enough for words longer than kLongWord to fit.
    for (const int width : {90, 540, 4000}) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        View stock(true, width), ours(false, width);
        ASSERT_EQ(stock.edit.viewport()->width(), ours.edit.viewport()->width());
        for (View *view : {&stock, &ours}) {
            QTextCursor(&view->document).insertText(text);
        }
        expectSameLines(stock.document, ours.document);
        // A space and a letter typed into the middle of the first block: it wraps again.
        for (View *view : {&stock, &ours}) {
            QTextCursor cursor(&view->document);
            cursor.setPosition(view->document.firstBlock().length() / 2);
            cursor.insertText(QStringLiteral(" x"));
        }
        expectSameLines(stock.document, ours.document);
    }
}

QString mixed() {
    // Words, a run far longer than a line, words, a run that ends within a line, a run of
    // exactly the length from which a line's first word is measured its own way, and so on.
    return words(900) + hexDigits(9000) + words(500) + hexDigits(LongBlockLayout::kLongWord) +
           QStringLiteral(" ") + hexDigits(LongBlockLayout::kLongWord + 1) + words(300) +
           hexDigits(700) + QStringLiteral("-") + hexDigits(3000);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LongBlockWrap,
    testing::Values(
        WrapCase{"HexDigitsWithNoBreak", hexDigits(12000)},
        WrapCase{"OneLetterRepeated", QString(9000, QChar(u'a'))}, WrapCase{"Words", words(20000)},
        WrapCase{"WordsAndLongRuns", mixed()},
        WrapCase{"LongWordsThatFitAWideLine", repeated(hexDigits(300) + QStringLiteral(" "), 9000)},
        WrapCase{"NoBreakSpacesJoiningLetters", repeated(QStringLiteral("ab\u00A0"), 9000)},
        WrapCase{"HyphenatedRun", repeated(QStringLiteral("abcdefghij-"), 9000)},
        WrapCase{"Ideographs", repeated(QStringLiteral("中文字。"), 6000)},
        WrapCase{"HangulWithoutSpaces", repeated(QStringLiteral("한국어"), 6000)},
        WrapCase{"CombiningMarks", repeated(QStringLiteral("e\u0301a\u0308"), 9000)},
        WrapCase{"SurrogatePairs", repeated(QStringLiteral("\U0001F600x"), 9000)},
        WrapCase{"TabsAndSpacesWithinARun",
                 repeated(hexDigits(700) + QStringLiteral("\t  \t"), 9000)},
        WrapCase{"LineSeparatorsWithinTheBlock",
                 repeated(hexDigits(2000) + QStringLiteral("\u2028"), 9000)},
        WrapCase{"SeveralBlocks", words(5000) + QStringLiteral("\n") + hexDigits(6000) +
                                      QStringLiteral("\nshort\n") + hexDigits(5000)}),
    cipher::test_support::RowName());

// Set on a filled document, as the area sets a fresh one on a document it keeps for undo, the
// layout lays out nothing until a block's geometry is asked for; Qt's own lays a one-block
// document out at once, at no width limit.
TEST(LongBlockLayoutWork, SetOnAFilledDocumentLaysOutNothingUntilAsked) {
    const QString text = hexDigits(LongBlockLayout::kLongBlock * 2);
    // No view: the whole block is one line, however long.
    QTextDocument document;
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    QTextCursor(&document).insertText(text);
    ASSERT_GT(document.firstBlock().layout()->lineCount(), 0) << "Qt's layout, an edit";
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    ASSERT_GT(document.firstBlock().layout()->lineCount(), 0) << "Qt's layout, set";

    document.setDocumentLayout(new LongBlockLayout(&document));
    EXPECT_EQ(document.firstBlock().layout()->lineCount(), 0) << "set on a filled document";

    document.documentLayout()->blockBoundingRect(document.firstBlock());
    EXPECT_GT(document.firstBlock().layout()->lineCount(), 0) << "asked";
}

// Only a block longer than kCachedBlock keeps its layout between paints: each paint of a long
// line would otherwise lay out its whole text again.
struct CacheCase {
    const char *name;
    int length;
    bool kept;
};
void PrintTo(const CacheCase &row, std::ostream *out) {
    *out << row.name;
}

class LongBlockCache : public testing::TestWithParam<CacheCase> {};

TEST_P(LongBlockCache, KeepsTheLayoutOfALongBlockOnly) {
    View view(false, 300);
    // Words before and after the line, so that the line is one block among others.
    QTextCursor(&view.document)
        .insertText(words(100) + QChar(u'\n') + hexDigits(GetParam().length) + QChar(u'\n') +
                    words(100));
    const QTextBlock line = view.document.firstBlock().next();
    ASSERT_EQ(line.length(), GetParam().length + 1);
    view.document.documentLayout()->blockBoundingRect(line);
    ASSERT_GT(line.layout()->lineCount(), 0);
    EXPECT_EQ(line.layout()->cacheEnabled(), GetParam().kept);
    EXPECT_FALSE(view.document.firstBlock().layout()->cacheEnabled());
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongBlockCache,
                         testing::Values(CacheCase{"short_line", 200, false},
                                         CacheCase{"long_line_within_the_cached_length",
                                                   LongBlockLayout::kCachedBlock - 1, false},
                                         CacheCase{"line_one_past_the_cached_length",
                                                   LongBlockLayout::kCachedBlock, true},
                                         CacheCase{"line_of_a_million", 1'000'000, true}),
                         cipher::test_support::RowName());

} // namespace
