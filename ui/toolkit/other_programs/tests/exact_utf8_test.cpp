// SPDX-License-Identifier: GPL-3.0-or-later
// Other programs' UTF-8, decoded with every character kept (exact_utf8.h).
#include "cipher_test_support/printers.h"
#include "exact_utf8.h"
#include "hex_text.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// Checks decodeUtf8Exactly against a table of byte strings and the UTF-16 text each must give.
// Each row runs as a test of its own, comparing both sides through hex(). The rows go from whole
// characters, U+0000 and a leading U+FEFF, which must survive, to malformed bytes, which must
// become U+FFFD.
struct DecodeCase {
    const char *name;
    QByteArray bytes;
    QString text;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its
// contents.
void PrintTo(const DecodeCase &row, std::ostream *out) {
    *out << row.name;
}

class DecodeUtf8 : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8, KeepsEveryCharacterAndReplacesWhatIsNotUtf8) {
    EXPECT_EQ(hex(decodeUtf8Exactly(GetParam().bytes)), hex(GetParam().text));
}

// How many U+FFFD come out depends on where a character is cut short. At the end of the text its
// bytes give one together: ab E2 82 becomes ab and one U+FFFD. Before another character each byte
// gives its own: a E2 82 b has two between a and b. Some literals are split because a hex escape
// would take a following a or b as another digit, and NulsAnywhere passes its length because the
// constructor otherwise stops at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Bytes, DecodeUtf8,
    testing::Values(
        DecodeCase{"Empty", QByteArray(), QString()},
        DecodeCase{"LeadingByteOrderMark",
                   QByteArray("\xEF\xBB\xBF"
                              "a"),
                   units(u"\uFEFFa")},
        DecodeCase{"NulsAnywhere", QByteArray("\0a\0", 3), units(u"\u0000a\u0000")},
        DecodeCase{"WholeCharactersOfEachLength",
                   QByteArray("a\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80"),
                   units(u"a\u00F1\u20AC\U0001F600")},
        DecodeCase{"LastOfThreeBytesCutShortAfterTwo", QByteArray("ab\xE2\x82"),
                   units(u"ab\uFFFD")},
        DecodeCase{"LastOfThreeBytesCutShortAfterOne", QByteArray("ab\xE2"), units(u"ab\uFFFD")},
        DecodeCase{"LastOfFourBytesCutShortAfterThree", QByteArray("a\xF0\x9F\x98"),
                   units(u"a\uFFFD")},
        DecodeCase{"LastOfTwoBytesCutShort", QByteArray("a\xC3"), units(u"a\uFFFD")},
        DecodeCase{"OnlyACutShortCharacter", QByteArray("\xF0\x9F"), units(u"\uFFFD")},
        DecodeCase{"CutShortByteOrderMark", QByteArray("\xEF\xBB"), units(u"\uFFFD")},
        // A lead byte and a second byte that cannot follow it begin no character: each is a byte
        // that is not UTF-8.
        DecodeCase{"OverlongStartAtTheEnd", QByteArray("a\xE0\x80"), units(u"a\uFFFD\uFFFD")},
        DecodeCase{"SurrogateStartAtTheEnd", QByteArray("a\xED\xA0"), units(u"a\uFFFD\uFFFD")},
        DecodeCase{"BeyondTheLastCodePointAtTheEnd", QByteArray("a\xF4\x90"),
                   units(u"a\uFFFD\uFFFD")},
        DecodeCase{"StrayContinuationByteAtTheEnd", QByteArray("a\x80"), units(u"a\uFFFD")},
        DecodeCase{"ByteThatNeverStartsACharacter",
                   QByteArray("a\xFF"
                              "b"),
                   units(u"a\uFFFDb")},
        DecodeCase{"CutShortCharacterInTheMiddle",
                   QByteArray("a\xE2\x82"
                              "b"),
                   units(u"a\uFFFD\uFFFDb")}),
    cipher::test_support::RowName());

} // namespace
