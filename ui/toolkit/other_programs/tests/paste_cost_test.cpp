// SPDX-License-Identifier: GPL-3.0-or-later
// What a text brought into the area costs, and where the limit lies, in the figures the README
// gives: about 1.7 million line breaks, and a whole 32 MiB of text in lines of 100 characters.
#include "cipher_test_support/printers.h"
#include "other_programs/offered_text.h"
#include "other_programs/paste_cost.h"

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
                                         LinesCase{"CrAtTheEnd", QStringLiteral("ab\r"), 1},
                                         LinesCase{"CrThenCrLf", QStringLiteral("\r\r\n"), 2},
                                         LinesCase{"CrLfCrLf", QStringLiteral("\r\n\r\n"), 2},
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
    EXPECT_EQ(paste_cost::takes(paste_cost::measure(GetParam().text)), GetParam().accepted);
    EXPECT_EQ(paste_cost::takes(paste_cost::measureUtf8(GetParam().text.toUtf8())),
              GetParam().accepted);
}

constexpr qsizetype kMostBreaks =
    paste_cost::kLimit / (paste_cost::kBytesPerCharacter + paste_cost::kBytesPerLine);
constexpr qsizetype kLongestLineTheCostAllows =
    paste_cost::kLimit / paste_cost::kBytesPerLongLineCharacter;

QString linesOf100(qsizetype bytes) {
    QString line = QString(99, u'x') + u'\n';
    return line.repeated(bytes / 100);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PasteCostLimit,
    testing::Values(
        LimitCase{"OnePointSevenMillionBreaks", QString(1'700'000, u'\n'), true},
        LimitCase{"OnePointSevenFiveMillionBreaks", QString(1'750'000, u'\n'), false},
        LimitCase{"ThirtyTwoMiBInLinesOf100", linesOf100(qsizetype(32) << 20), true},
        // One line: the area keeps its whole layout, at four times the cost.
        LimitCase{"ThirtyTwoMiBInOneLine", QString(qsizetype(32) << 20, u'x'), false},
        LimitCase{"ALineOfTheLongestLength", QString(paste_cost::kLongestLine, u'x'), true},
        LimitCase{"OneCharacterLonger", QString(paste_cost::kLongestLine + 1, u'x'), false},
        LimitCase{"TheLongestLineAfterShortOnes",
                  QStringLiteral("ab\r\ncd\n") + QString(paste_cost::kLongestLine, u'x') +
                      QStringLiteral("\r\n"),
                  true},
        LimitCase{"OneCharacterLongerAfterShortOnes",
                  QStringLiteral("ab\r\ncd\n") + QString(paste_cost::kLongestLine + 1, u'x') +
                      QStringLiteral("\r\n"),
                  false},
        // Within the cost, but longer than any line taken.
        LimitCase{"TheLongestLineTheCostAllows", QString(kLongestLineTheCostAllows, u'x'), false},
        LimitCase{"ThirtyTwoMiBInLinesJustShortOfLong",
                  QString(paste_cost::kLongLine - 1, u'x')
                      .append(u'\n')
                      .repeated((qsizetype(32) << 20) / paste_cost::kLongLine),
                  true},
        LimitCase{"ThirtyTwoMiBInLongLines",
                  QString(paste_cost::kLongLine, u'x')
                      .append(u'\n')
                      .repeated((qsizetype(32) << 20) / paste_cost::kLongLine),
                  false},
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

// A text the area makes from one it took may have its lines longer by the allowance given.
TEST(WithinLimits, AllowsLinesLongerByTheAllowanceAlone) {
    const qsizetype longest = paste_cost::kLongestLine;
    EXPECT_TRUE(withinLimits(QString(longest, u'x')));
    EXPECT_FALSE(withinLimits(QString(longest + 1, u'x')));
    EXPECT_TRUE(withinLimits(QString(longest + 6, u'x'), 6));
    EXPECT_FALSE(withinLimits(QString(longest + 7, u'x'), 6));
    EXPECT_TRUE(withinLimits(QStringLiteral("ab\n") + QString(longest + 6, u'x') + u'\n', 6));
    // The allowance is for lines alone: a text that costs too much is refused all the same.
    EXPECT_FALSE(withinLimits(QString(1'750'000, u'\n'), 6));
}

// Every count is the one formula: so many units, lines and units in long lines cost the same as
// text, as UTF-8 and, where it can hold them, as Latin-1.
TEST(PasteCostFormula, EveryCountIsUnitsLinesAndLongLines) {
    const QString text = QString::fromUtf16(u"ab\r\n\u2029\U0001F600\n");
    EXPECT_EQ(paste_cost::of(text), paste_cost::cost(text.size(), 3, 0));
    EXPECT_EQ(paste_cost::ofUtf8(text.toUtf8()), paste_cost::cost(text.size(), 3, 0));
    EXPECT_EQ(paste_cost::ofLatin1(QByteArrayView("ab\r\n\r")), paste_cost::cost(5, 2, 0));
    EXPECT_EQ(paste_cost::cost(2, 1, 0),
              2 * paste_cost::kBytesPerCharacter + paste_cost::kBytesPerLine);
    EXPECT_EQ(paste_cost::cost(3, 0, 3), 3 * paste_cost::kBytesPerLongLineCharacter);
    const QString line(paste_cost::kLongLine, u'x');
    EXPECT_EQ(paste_cost::of(line + u'\n'),
              paste_cost::cost(paste_cost::kLongLine + 1, 1, paste_cost::kLongLine));
}

struct LongLinesCase {
    const char *name;
    QString text;
    std::int64_t longLineUnits;
    std::int64_t longestLine;
};
void PrintTo(const LongLinesCase &row, std::ostream *out) {
    *out << row.name;
}

class PasteCostLongLines : public testing::TestWithParam<LongLinesCase> {};

TEST_P(PasteCostLongLines, CountsTheUnitsOfLinesTheAreaKeepsLaidOut) {
    const QString &text = GetParam().text;
    EXPECT_EQ(paste_cost::longLineUnitsOf(text), GetParam().longLineUnits);
    EXPECT_EQ(paste_cost::measure(text).longestLine, GetParam().longestLine);
    EXPECT_EQ(paste_cost::measureUtf8(text.toUtf8()).longestLine, GetParam().longestLine);
    const std::int64_t lines = paste_cost::linesOf(text);
    EXPECT_EQ(paste_cost::of(text), paste_cost::cost(text.size(), lines, GetParam().longLineUnits));
    // The same counted in bytes, and in Latin-1 where the text is.
    EXPECT_EQ(paste_cost::ofUtf8(text.toUtf8()), paste_cost::of(text));
    bool latin1 = true;
    for (QChar c : text) {
        latin1 = latin1 && c.unicode() < 0x100;
    }
    if (latin1) {
        EXPECT_EQ(paste_cost::ofLatin1(text.toLatin1()), paste_cost::of(text));
        EXPECT_EQ(paste_cost::measureLatin1(text.toLatin1()).longestLine, GetParam().longestLine);
    }
}

const qsizetype kLong = paste_cost::kLongLine;
QString run(qsizetype units, char16_t c = u'x') {
    return QString(units, QChar(c));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PasteCostLongLines,
    testing::Values(
        LongLinesCase{"ShortLine", run(100), 0, 100},
        LongLinesCase{"OneUnitShortOfLong", run(kLong - 1), 0, kLong - 1},
        LongLinesCase{"JustLong", run(kLong), kLong, kLong},
        LongLinesCase{"LongLineThenLf", run(kLong) + u'\n', kLong, kLong},
        LongLinesCase{"LongLineThenCrAtTheEnd", run(kLong) + u'\r', kLong, kLong},
        LongLinesCase{"LongLineAfterCrThenCrLf", QStringLiteral("\r\r\n") + run(kLong + 3),
                      kLong + 3, kLong + 3},
        LongLinesCase{"ShortLineWithCrLfIsNotLong", run(kLong - 1) + QStringLiteral("\r\nab"), 0,
                      kLong - 1},
        LongLinesCase{"LongLineWithCrLf", run(kLong) + QStringLiteral("\r\nab"), kLong, kLong},
        LongLinesCase{"LongLineAfterLoneCr", QStringLiteral("ab\r") + run(kLong + 5), kLong + 5,
                      kLong + 5},
        LongLinesCase{"LongLineBetweenShortOnes",
                      QStringLiteral("ab\n") + run(kLong + 1) + QStringLiteral("\ncd"), kLong + 1,
                      kLong + 1},
        LongLinesCase{"TwoLongLines", run(kLong) + u'\n' + run(kLong + 2, u'\u00f1'), 2 * kLong + 2,
                      kLong + 2},
        LongLinesCase{"ParagraphSeparatorEndsALine",
                      run(kLong - 1) + QChar(0x2029) + run(kLong - 1), 0, kLong - 1},
        LongLinesCase{"FrameMarkEndsALine", run(kLong) + QChar(0xFDD0) + QStringLiteral("ab"),
                      kLong, kLong},
        LongLinesCase{"LineSeparatorDoesNotEndOne", run(kLong / 2) + QChar(0x2028) + run(kLong / 2),
                      kLong + 1, kLong + 1},
        LongLinesCase{"SurrogatePairsCountTwoUnits",
                      QString::fromUtf16(u"\U0001F600").repeated(kLong / 2), kLong, kLong},
        LongLinesCase{"EmptyLinesOnly", QString(5, u'\n'), 0, 0}),
    cipher::test_support::RowName());

} // namespace
