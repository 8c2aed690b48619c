// SPDX-License-Identifier: GPL-3.0-or-later
#include "changed_part.h"
#include "cipher_test_support/printers.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

struct ChangeCase {
    const char *name;
    QString removed;
    QString inserted;
    qsizetype kept;
    QString changedRemoved;
    QString changedInserted;
};
void PrintTo(const ChangeCase &row, std::ostream *out) {
    *out << row.name;
}

class ChangedPartOf : public testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedPartOf, IsWhatDiffersBetweenTheTexts) {
    const ChangeCase &row = GetParam();
    const ChangedPart part = changedPart(row.removed, row.inserted);
    EXPECT_EQ(part.kept, row.kept);
    EXPECT_EQ(part.removed, row.changedRemoved);
    EXPECT_EQ(part.inserted, row.changedInserted);
    // The change, made at its place in the removed text, gives the inserted text.
    QString rebuilt = row.removed;
    rebuilt.replace(part.kept, part.removed.size(), part.inserted);
    EXPECT_EQ(rebuilt, row.inserted);
}

const QString kGrinning = QString::fromUtf8("\xF0\x9F\x98\x80");   // U+1F600
const QString kBeaming = QString::fromUtf8("\xF0\x9F\x98\x81");    // U+1F601, same high half
const QString kMusical = QString::fromUtf8("\xF0\x9D\x84\x9E");    // U+1D11E
const QString kBeamingLow = QString::fromUtf8("\xF0\x9D\x98\x81"); // U+1D601, same low half

INSTANTIATE_TEST_SUITE_P(
    Replacements, ChangedPartOf,
    testing::Values(
        // A dead key's letter: Qt re-reports the paragraph with the letter at its end.
        ChangeCase{"letter_added_at_the_end", "Buenos dia  ", QString::fromUtf8("Buenos dia  á"),
                   12, QString(), QString::fromUtf8("á")},
        ChangeCase{"letter_added_inside", "Hla", "Hola", 1, QString(), "o"},
        ChangeCase{"letter_replaced", "gato", "pato", 0, "g", "p"},
        ChangeCase{"letter_removed", "casa", "cas", 3, "a", QString()},
        ChangeCase{"texts_that_share_nothing", "abc", "xyz", 0, "abc", "xyz"},
        ChangeCase{"same_text_changes_nothing", "igual", "igual", 5, QString(), QString()},
        ChangeCase{"from_empty", QString(), "nuevo", 0, QString(), "nuevo"},
        ChangeCase{"to_empty", "viejo", QString(), 0, "viejo", QString()},
        // In a run of one letter the shared start is taken first: the change is the same text.
        ChangeCase{"letter_added_to_a_run", "aa", "aaa", 2, QString(), "a"},
        ChangeCase{"line_break_added", QStringLiteral("una\u2029dos"),
                   QStringLiteral("una\u2029\u2029dos"), 4, QString(), QStringLiteral("\u2029")},
        ChangeCase{"emoji_sharing_its_high_half_is_replaced_whole", "a" + kGrinning + "b",
                   "a" + kBeaming + "b", 1, kGrinning, kBeaming},
        ChangeCase{"emoji_sharing_its_low_half_is_replaced_whole", "a" + kBeaming + "b",
                   "a" + kBeamingLow + "b", 1, kBeaming, kBeamingLow},
        ChangeCase{"emoji_added_after_an_emoji", kMusical, kMusical + kGrinning, 2, QString(),
                   kGrinning}),
    cipher::test_support::RowName());

} // namespace
