// SPDX-License-Identifier: GPL-3.0-or-later
// What a text brought into the area costs, and where the limit lies, in the figures the README
// gives: about 1.7 million line breaks, and a whole 32 MiB of text in lines of 100 characters.
#include "cipher_test_support/printers.h"
#include "paste_cost.h"

#include <QString>

#include <gtest/gtest.h>
#include <ostream>

namespace {

struct LinesCase {
    const char *name;
    QString text;
    std::int64_t lines;
};
void PrintTo(const LinesCase &row, std::ostream *out) {
    *out << row.name;
}

class PasteCostLines : public testing::TestWithParam<LinesCase> {};

TEST_P(PasteCostLines, CountsTheBlocksTheDocumentMakes) {
    EXPECT_EQ(paste_cost::linesOf(GetParam().text), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Breaks, PasteCostLines,
                         testing::Values(LinesCase{"None", QStringLiteral("abc"), 0},
                                         LinesCase{"CrLfIsOne", QStringLiteral("a\r\nb"), 1},
                                         LinesCase{"LfCrIsTwo", QStringLiteral("a\n\rb"), 2},
                                         LinesCase{"LoneCrAndLf", QStringLiteral("\ra\n"), 2},
                                         LinesCase{"ParagraphSeparatorAndFrameMarks",
                                                   QString::fromUtf16(u"\u2029\uFDD0\uFDD1"), 3},
                                         LinesCase{"LineSeparatorIsNone",
                                                   QString::fromUtf16(u"\u2028"), 0}),
                         cipher::test_support::RowName());

// Counted in bytes before decoding, a valid text costs what it costs decoded.
TEST_P(PasteCostLines, CostsTheSameInUtf8) {
    const QString &text = GetParam().text;
    EXPECT_EQ(paste_cost::ofUtf8(text.toUtf8()), paste_cost::of(text));
}

TEST(PasteCostBytes, Latin1AndCharactersOfEveryUtf8Length) {
    const QString text = QString::fromUtf16(u"a\u00F1\u20AC\U0001F600\r\n\r");
    EXPECT_EQ(paste_cost::ofUtf8(text.toUtf8()), paste_cost::of(text));
    EXPECT_EQ(paste_cost::ofLatin1(QByteArrayView("a\xF1\r\n\r")),
              paste_cost::of(QStringLiteral("a\u00F1\r\n\r")));
}

struct LimitCase {
    const char *name;
    QString text;
    bool accepted;
};
void PrintTo(const LimitCase &row, std::ostream *out) {
    *out << row.name;
}

class PasteCostLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(PasteCostLimit, AcceptsWhatTheReadmeSays) {
    EXPECT_EQ(paste_cost::accepted(paste_cost::of(GetParam().text)), GetParam().accepted);
}

constexpr qsizetype kMostBreaks =
    paste_cost::kLimit / (paste_cost::kBytesPerCharacter + paste_cost::kBytesPerLine);

QString linesOf100(qsizetype bytes) {
    QString line = QString(99, u'x') + u'\n';
    return line.repeated(bytes / 100);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PasteCostLimit,
    testing::Values(LimitCase{"OnePointSevenMillionBreaks", QString(1'700'000, u'\n'), true},
                    LimitCase{"OnePointSevenFiveMillionBreaks", QString(1'750'000, u'\n'), false},
                    LimitCase{"ThirtyTwoMiBInLinesOf100", linesOf100(qsizetype(32) << 20), true},
                    LimitCase{"ThirtyTwoMiBOfCharacters", QString(qsizetype(32) << 20, u'x'), true},
                    LimitCase{"FortyFiveMillionCharacters", QString(45'000'000, u'x'), false},
                    // A line break costs a unit and a line: the most that fit, and one more.
                    LimitCase{"TheMostBreaksThatFit", QString(kMostBreaks, u'\n'), true},
                    LimitCase{"OneBreakMore", QString(kMostBreaks + 1, u'\n'), false}),
    cipher::test_support::RowName());

// The limit itself is taken: a cost of exactly kLimit is accepted, one byte more is not. (No
// text costs kLimit to the byte, every cost being a multiple of 24, so this is asked of the
// comparison every count ends in.)
TEST(PasteCostLimit, IsTakenToTheByte) {
    EXPECT_TRUE(paste_cost::accepted(paste_cost::kLimit));
    EXPECT_FALSE(paste_cost::accepted(paste_cost::kLimit + 1));
    EXPECT_TRUE(paste_cost::accepted(0));
}

// Every count is the one formula: so many units and lines cost the same as text, as UTF-8 and,
// where it can hold them, as Latin-1.
TEST(PasteCostFormula, EveryCountIsUnitsAndLines) {
    const QString text = QString::fromUtf16(u"ab\r\n\u2029\U0001F600\n");
    EXPECT_EQ(paste_cost::of(text), paste_cost::cost(text.size(), 3));
    EXPECT_EQ(paste_cost::ofUtf8(text.toUtf8()), paste_cost::cost(text.size(), 3));
    EXPECT_EQ(paste_cost::ofLatin1(QByteArrayView("ab\r\n\r")), paste_cost::cost(5, 2));
    EXPECT_EQ(paste_cost::cost(2, 1),
              2 * paste_cost::kBytesPerCharacter + paste_cost::kBytesPerLine);
}

} // namespace
