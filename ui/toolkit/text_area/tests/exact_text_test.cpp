// SPDX-License-Identifier: GPL-3.0-or-later
// The exact-text module on bare documents: ranges read back exactly, insertion anywhere keeps
// every break, and the one protected Qt API it relies on still means what it meant.
#include "cipher_test_support/printers.h"
#include "code_units.h"
#include "exact_text.h"
#include "format_index.h"

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <random>
#include <vector>

namespace {

// A document as the text area makes one, with the layout the area gives it.
class ExactTextTest : public testing::Test {
protected:
    ExactTextTest() { document.setDocumentLayout(new QPlainTextDocumentLayout(&document)); }
    QTextDocument document;
};

// ---------------------------------------------------------------------------------------------
// Ranges

TEST_F(ExactTextTest, ExactRangeMatchesTheTextForEveryPairOfPositions) {
    // Short and long ranges of this text are read along different paths.
    const QString text = units(u"a\r\nb\rc\n\u2029d\u00A0\uFDD0e\u0000\uFDD1\r\n\rf\u2028");
    exact_text::fill(document, text);
    std::vector<qsizetype> offsets; // the offset in text of each document position
    for (qsizetype i = 0; i <= text.size();) {
        offsets.push_back(i);
        if (i == text.size()) {
            break;
        }
        const int length = breakLength(text, i);
        i += length == 0 ? 1 : length;
    }
    ASSERT_EQ(static_cast<int>(offsets.size()), document.characterCount());
    for (std::size_t from = 0; from < offsets.size(); ++from) {
        for (std::size_t to = from; to < offsets.size(); ++to) {
            EXPECT_SAME_TEXT(
                exact_text::read(document, static_cast<int>(from), static_cast<int>(to)),
                text.mid(offsets[from], offsets[to] - offsets[from]))
                << "from " << from << " to " << to;
        }
    }
}

TEST_F(ExactTextTest, ExactRangeIsClampedToTheDocument) {
    exact_text::fill(document, units(u"ab\rc"));
    EXPECT_SAME_TEXT(exact_text::read(document, -5, 100), units(u"ab\rc"));
    EXPECT_SAME_TEXT(exact_text::read(document, 3, 1), QString());
    EXPECT_SAME_TEXT(exact_text::read(document, 2, 2), QString());
}

// A long text, with separators of every kind side by side: each range reads back exactly, whole,
// from a break, from within a line and short of the end, from some thousands of breaks to about
// a hundred thousand.
struct LongTextCase {
    const char *name;
    std::size_t breaks;
};
void PrintTo(const LongTextCase &row, std::ostream *out) {
    *out << row.name;
}

class LongText : public ExactTextTest, public testing::WithParamInterface<LongTextCase> {};

TEST_P(LongText, EveryRangeReadsBackExactly) {
    // Lines of one to three characters, a lone surrogate among them now and then, each ended by
    // a break of a kind drawn at random, so that neighbouring separators differ.
    const QString breaks[] = {units(u"\r\n"),   units(u"\r"),     units(u"\n"),
                              units(u"\u2029"), units(u"\uFDD0"), units(u"\uFDD1")};
    std::mt19937 rng(static_cast<unsigned>(GetParam().breaks));
    QString text;
    std::vector<qsizetype> breakOffsets;
    for (std::size_t line = 0; line < GetParam().breaks; ++line) {
        for (auto n = rng() % 3; n < 3; ++n) {
            text += rng() % 50 == 0 ? lone(0xD800)
                                    : QString(QChar(static_cast<char16_t>(u'a' + rng() % 26)));
        }
        breakOffsets.push_back(text.size());
        text += breaks[rng() % std::size(breaks)];
    }
    text += QStringLiteral("end");
    exact_text::fill(document, text);
    ASSERT_EQ(static_cast<std::size_t>(document.blockCount()), GetParam().breaks + 1);

    // The document position of each offset of text that starts a character or a break.
    std::vector<int> positions(static_cast<std::size_t>(text.size()) + 1, -1);
    int position = 0;
    for (qsizetype i = 0; i <= text.size(); ++position) {
        positions[static_cast<std::size_t>(i)] = position;
        const int length = i < text.size() ? breakLength(text, i) : 0;
        i += length == 0 ? 1 : length;
    }
    const qsizetype middle = breakOffsets[breakOffsets.size() / 2];
    const struct {
        qsizetype from, to;
    } ranges[] = {{0, text.size()},
                  {middle, text.size()},
                  {1, text.size() - 2},
                  {breakOffsets[breakOffsets.size() / 3] - 1, middle}};
    for (const auto &range : ranges) {
        const int from = positions[static_cast<std::size_t>(range.from)];
        const int to = positions[static_cast<std::size_t>(range.to)];
        ASSERT_GE(from, 0);
        ASSERT_GE(to, 0);
        const QString read = exact_text::read(document, from, to);
        const QString expected = text.mid(range.from, range.to - range.from);
        const auto differ =
            std::mismatch(read.cbegin(), read.cend(), expected.cbegin(), expected.cend());
        EXPECT_TRUE(read == expected)
            << "from " << from << " to " << to << ": " << read.size() << " code units read, "
            << expected.size() << " expected, first difference at "
            << (differ.first - read.cbegin());
    }
}

INSTANTIATE_TEST_SUITE_P(Breaks, LongText,
                         testing::Values(LongTextCase{"Breaks8191", 8191},
                                         LongTextCase{"Breaks16385", 16385},
                                         LongTextCase{"Breaks32768", 32768},
                                         LongTextCase{"Breaks98307", 98307}),
                         cipher::test_support::RowName());

// ---------------------------------------------------------------------------------------------
// The whole text kept through edits

// A text with every kind of break, lone CRs and LFs next to CR LFs, and a lone surrogate.
QString everyKindOfBreak() {
    return units(u"ab\r\ncd\refg\nh\u2029i\uFDD0j\uFDD1k\r\r\n\nl") + lone(0xD800) +
           units(u"mn\r\nop");
}

// One way of editing a document: given the document and a number drawn at random.
struct EditCase {
    const char *name;
    void (*edit)(QTextDocument &document, std::mt19937 &rng);
};
void PrintTo(const EditCase &row, std::ostream *out) {
    *out << row.name;
}

int anyPosition(QTextDocument &document, std::mt19937 &rng) {
    return static_cast<int>(rng() % static_cast<unsigned>(document.characterCount()));
}

void insertAt(QTextDocument &document, int position, const QString &text) {
    QTextCursor cursor(&document);
    cursor.setPosition(position);
    cursor.beginEditBlock();
    exact_text::insert(cursor, text);
    cursor.endEditBlock();
}

QTextCursor anyRange(QTextDocument &document, std::mt19937 &rng) {
    QTextCursor cursor(&document);
    cursor.setPosition(anyPosition(document, rng));
    cursor.setPosition(anyPosition(document, rng), QTextCursor::KeepAnchor);
    return cursor;
}

const EditCase kEdits[] = {
    {"TypingAndBackspaceAtTheStart",
     [](QTextDocument &document, std::mt19937 &) {
         QTextCursor cursor(&document);
         cursor.insertText(QStringLiteral("a"));
         cursor.deletePreviousChar();
         cursor.insertText(QStringLiteral("z"));
     }},
    {"BreaksOfEveryKindInsertedAnywhere",
     [](QTextDocument &document, std::mt19937 &rng) {
         insertAt(document, anyPosition(document, rng), units(u"\n\rx\r\n\u2029"));
     }},
    {"RangesRemovedAcrossBreaks",
     [](QTextDocument &document, std::mt19937 &rng) {
         QTextCursor range = anyRange(document, rng);
         range.removeSelectedText();
         insertAt(document, anyPosition(document, rng), everyKindOfBreak());
     }},
    {"TwoEditsFarApartInOneEditBlock",
     [](QTextDocument &document, std::mt19937 &rng) {
         QTextCursor cursor(&document);
         cursor.beginEditBlock();
         cursor.setPosition(anyPosition(document, rng));
         exact_text::insert(cursor, units(u"\rq\n"));
         cursor.setPosition(anyPosition(document, rng));
         cursor.deleteChar();
         cursor.endEditBlock();
     }},
    {"UndoneAndRedone",
     [](QTextDocument &document, std::mt19937 &rng) {
         insertAt(document, anyPosition(document, rng), units(u"u\rv"));
         anyRange(document, rng).removeSelectedText();
         document.undo();
         if (rng() % 2 == 0) {
             document.redo();
         }
     }},
    {"FormatsReplacedSoThatBreaksReadAsCrLf",
     [](QTextDocument &document, std::mt19937 &rng) {
         anyRange(document, rng).setCharFormat(QTextCharFormat());
     }},
    {"LoneCrAndLoneLfMadeNeighbours",
     [](QTextDocument &document, std::mt19937 &rng) {
         // "\rw\n" less its w reads out as "\r\n", two breaks that the text alone takes for one.
         const int position = anyPosition(document, rng);
         insertAt(document, position, units(u"\rw\n"));
         QTextCursor cursor(&document);
         cursor.setPosition(position + 1);
         cursor.deleteChar();
     }},
    {"WholeTextReplaced",
     [](QTextDocument &document, std::mt19937 &rng) {
         QTextCursor all(&document);
         all.select(QTextCursor::Document);
         all.removeSelectedText();
         insertAt(document, 0, rng() % 2 == 0 ? everyKindOfBreak() : QString());
     }},
};

class KeptText : public ExactTextTest, public testing::WithParamInterface<EditCase> {};

// After each edit, or after two or three of them, the whole text read from what was kept is the
// whole text read out afresh; and it goes on being so.
TEST_P(KeptText, ReadsTheWholeTextAfterEveryEdit) {
    const QString text = everyKindOfBreak().repeated(40);
    exact_text::fill(document, text);
    exact_text::keep(document, text);
    ASSERT_SAME_TEXT(exact_text::readWhole(document), text);
    std::mt19937 rng(2512);
    for (int step = 0; step < 60; ++step) {
        for (auto edits = 1 + rng() % 3; edits > 0; --edits) {
            GetParam().edit(document, rng);
        }
        ASSERT_SAME_TEXT(exact_text::readWhole(document),
                         exact_text::read(document, 0, document.characterCount() - 1))
            << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, KeptText, testing::ValuesIn(kEdits),
                         cipher::test_support::RowName());

// With nothing kept, the whole text is read out, and kept from then on.
TEST_F(ExactTextTest, WholeTextIsReadOutWhenNothingWasKept) {
    const QString text = everyKindOfBreak();
    exact_text::fill(document, text);
    EXPECT_SAME_TEXT(exact_text::readWhole(document), text);
    insertAt(document, 2, units(u"\n"));
    EXPECT_SAME_TEXT(exact_text::readWhole(document), text.left(2) + units(u"\n") + text.mid(2));
}

// ---------------------------------------------------------------------------------------------
// Insertion

// Text inserted at every position of a filled text, as one undoable edit, reads back in place,
// and undo gives the filled text back.
struct InsertCase {
    const char *name;
    QString filled;
    QString inserted;
};
void PrintTo(const InsertCase &row, std::ostream *out) {
    *out << row.name;
}

class Insertion : public ExactTextTest, public testing::WithParamInterface<InsertCase> {};

TEST_P(Insertion, ReadsBackInPlaceAtEveryPositionAndUndoes) {
    const InsertCase &row = GetParam();
    exact_text::fill(document, row.filled);
    for (int position = 0; position < document.characterCount(); ++position) {
        const QString before = exact_text::read(document, 0, position);
        const QString after = exact_text::read(document, position, document.characterCount());
        QTextCursor cursor(&document);
        cursor.setPosition(position);
        cursor.beginEditBlock();
        exact_text::insert(cursor, row.inserted);
        cursor.endEditBlock();
        ASSERT_SAME_TEXT(exact_text::read(document, 0, document.characterCount()),
                         before + row.inserted + after)
            << "at " << position;
        document.undo();
        ASSERT_SAME_TEXT(exact_text::read(document, 0, document.characterCount()), row.filled)
            << "at " << position;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Insertion,
    testing::Values(InsertCase{"PlainIntoBreaksOfEveryKind",
                               units(u"a\rb\nc\r\nd\u2029e\uFDD0f\uFDD1g"), units(u"xyz")},
                    InsertCase{"BreaksOfEveryKindIntoPlain", units(u"abc"),
                               units(u"\n\r\r\n\u2029\uFDD1\uFDD0\n\rx")},
                    InsertCase{"LoneBreaksIntoLoneBreaks", units(u"\r\r\n\n"), units(u"\n\n\r\r")},
                    InsertCase{"SurrogateHalvesAndBreaks",
                               lone(0xD83D) + units(u"\r") + lone(0xDE00),
                               lone(0xDE00) + units(u"\n") + lone(0xD83D)}),
    cipher::test_support::RowName());

TEST(HeadLength, IsOneCharacterABreakWholeOrASurrogatePair) {
    EXPECT_EQ(exact_text::headLength(QString()), 0);
    EXPECT_EQ(exact_text::headLength(units(u"ab")), 1);
    EXPECT_EQ(exact_text::headLength(units(u"\r\nb")), 2);
    EXPECT_EQ(exact_text::headLength(units(u"\r\rb")), 1);
    EXPECT_EQ(exact_text::headLength(units(u"\U0001F600b")), 2);
    EXPECT_EQ(exact_text::headLength(lone(0xD83D) + units(u"a")), 1);
}

// ---------------------------------------------------------------------------------------------
// The protected Qt API

// FormatIndexProbe::at must give, for every position, the index of the format of the character
// there, as the public API gives it (for a separator, the char format of the block after it;
// for any other character, that of the fragment that holds it), on a document with every kind
// of break, typed text and text in another format.
TEST_F(ExactTextTest, FormatIndexProbeAgreesWithThePublicRouteAtEveryPosition) {
    exact_text::fill(document, units(u"ab\rc\nd\r\n\u2029e\uFDD0\uFDD1f\n\rg"));
    QTextCursor cursor(&document);
    cursor.setPosition(3);
    cursor.insertText(QStringLiteral("typed"));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.setPosition(document.characterCount() - 1);
    cursor.insertText(QStringLiteral("bold"), bold);

    std::vector<int> expected(static_cast<std::size_t>(document.characterCount()), -1);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            for (int i = 0; i < fragment.length(); ++i) {
                expected[static_cast<std::size_t>(fragment.position() + i)] =
                    fragment.charFormatIndex();
            }
        }
        if (block.next().isValid()) {
            expected[static_cast<std::size_t>(block.next().position() - 1)] =
                block.next().charFormatIndex();
        }
    }
    exact_text::FormatIndexProbe probe(&document);
    for (int position = 0; position + 1 < document.characterCount(); ++position) {
        ASSERT_NE(expected[static_cast<std::size_t>(position)], -1) << position;
        EXPECT_EQ(probe.at(position), expected[static_cast<std::size_t>(position)]) << position;
    }
}

} // namespace
