// SPDX-License-Identifier: GPL-3.0-or-later
#include "cipher/cipher.h"
#include "cipher_test_support/code_points.h"
#include "cipher_test_support/printers.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace cipher {
namespace {

using test_support::describeCodePoints;
using test_support::RowName;

// Pins which keys count as well formed and how a block is rearranged and put back, first against
// hand-worked tables and then over all 720 keys that follow the rule. Each table row becomes one
// test, named by RowName from the row's name field. For a rearrangement row, both expected results
// start from the same block and not from each other, so a row with a key outside the rule still
// has an exact answer. The round trip, restaurar applied to permutar's result, is checked only in
// the exhaustive test.
struct KeyCase {
    const char *name;
    // Owned and not a bare literal, so that a row can hold a NUL: a string made from a literal
    // pointer ends at the first one, which is why with_nul appends it separately.
    std::u32string key;
    // Six code points of any kind, whatever the rule says: "112345" has the right length but
    // repeats a digit.
    bool rightLength;
    bool followsRule;
};

class KeyCheck : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyCheck, LengthAndRule) {
    const KeyCase &c = GetParam();
    EXPECT_EQ(longitudValida(c.key), c.rightLength);
    EXPECT_EQ(sigueLaRegla(c.key), c.followsRule);
}

// Zero and seven sit just outside the accepted digits 1 to 6. The fullwidth and Arabic-Indic rows
// are digits to Unicode but not to the rule.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyCheck,
    testing::Values(
        KeyCase{"ascending", U"123456", true, true}, KeyCase{"descending", U"654321", true, true},
        KeyCase{"shuffled", U"315264", true, true}, KeyCase{"empty", U"", false, false},
        KeyCase{"five", U"12345", false, false}, KeyCase{"seven", U"1234567", false, false},
        KeyCase{"repeated", U"112345", true, false}, KeyCase{"with_zero", U"123450", true, false},
        KeyCase{"with_seven", U"123457", true, false}, KeyCase{"with_nine", U"923456", true, false},
        KeyCase{"with_letter", U"12345a", true, false},
        KeyCase{"with_space", U"12345 ", true, false},
        KeyCase{"with_nul", std::u32string(U"12345") + U'\0', true, false},
        KeyCase{"fullwidth_digits", U"\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16", true, false},
        KeyCase{"arabic_indic_digits", U"\u0661\u0662\u0663\u0664\u0665\u0666", true, false},
        // A combining mark is a character of its own: six code points, even if five glyphs.
        KeyCase{"combining_mark", U"12345\u0301", true, false},
        KeyCase{"emoji_counts_one", U"12345\U0001F600", true, false},
        KeyCase{"six_emoji", U"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600", true,
                false}),
    RowName());

struct BlockCase {
    const char *name;
    std::u32string block;
    std::u32string key;
    std::u32string permuted;
    // What restaurar makes of block, not of permuted. With key 312456 permutar gathers characters
    // 3, 1, 2 to give CAB, while restaurar sends A to place 3, B to 1 and C to 2 to give BCA.
    std::u32string restored;
};

class Rearrangement : public testing::TestWithParam<BlockCase> {};

TEST_P(Rearrangement, PermutarAndRestaurar) {
    const BlockCase &c = GetParam();
    EXPECT_EQ(permutar(c.block, c.key), Bloque(c.permuted));
    EXPECT_EQ(restaurar(c.block, c.key), Bloque(c.restored));
}

// In eight_in_second_place the 8 names no place in the block, so permutar drops it and gives five
// characters. restaurar keeps all six: no key place names position 6, so the item's own F stays
// there after ACDEF.
INSTANTIATE_TEST_SUITE_P(
    Blocks, Rearrangement,
    testing::Values(
        BlockCase{"ascending_is_identity", U"ABCDEF", U"123456", U"ABCDEF", U"ABCDEF"},
        BlockCase{"descending_reverses", U"ABCDEF", U"654321", U"FEDCBA", U"FEDCBA"},
        BlockCase{"first_digit_three", U"ABCDEF", U"312456", U"CABDEF", U"BCADEF"},
        BlockCase{"gathers_not_scatters", U"ABCDEF", U"234561", U"BCDEFA", U"FABCDE"},
        BlockCase{"non_ascii_characters", U"\U0001F600\u00F1\r\n\u0301 ", U"214365",
                  U"\u00F1\U0001F600\n\r \u0301", U"\u00F1\U0001F600\n\r \u0301"},
        // Keys outside the rule: what permutar does is fixed, restaurar's is documented.
        BlockCase{"eight_in_second_place", U"ABCDEF", U"182345", U"ABCDE", U"ACDEFF"},
        BlockCase{"repeated_digit", U"ABCDEF", U"112345", U"AABCDE", U"BCDEFF"},
        BlockCase{"non_digit_character", U"ABCDEF", U"1x3456", U"ACDEF", U"ABCDEF"},
        BlockCase{"zero", U"ABCDEF", U"023456", U"BCDEF", U"ABCDEF"},
        BlockCase{"short_key", U"ABCDEF", U"321", U"CBA", U"CBADEF"},
        BlockCase{"long_key_uses_six", U"ABCDEF", U"6543219", U"FEDCBA", U"FEDCBA"},
        BlockCase{"empty_key", U"ABCDEF", U"", U"", U"ABCDEF"},
        BlockCase{"short_block", U"ABCD", U"654321", U"DCBA", U"ABDC"},
        // Key place 6 names position 2 too, but lies past this item's end: place 1 still fills it.
        BlockCase{"short_block_later_place_past_end", U"ABCD", U"2xxxx2", U"BB", U"AACD"},
        BlockCase{"short_block_repeated_digit", U"ABCD", U"212345", U"BABCD", U"BCDD"},
        BlockCase{"empty_block", U"", U"654321", U"", U""}),
    RowName());

TEST(Rearrangement, RestaurarUndoesPermutarForAll720Keys) {
    // The first block has six different letters, which the arrangement count below needs. The
    // second is given its length because it ends in a NUL that would otherwise be cut off.
    const Bloque blocks[] = {Bloque(U"ABCDEF"),
                             Bloque(std::u32string_view(U"\r\n\U0001F600\u0301\u2029\0", 6)),
                             Bloque(U"      ")};
    // Must start in ascending order: next_permutation stops after the last arrangement, so any
    // other start would skip the earlier ones.
    Clave key = U"123456";
    std::set<std::u32string> arrangements;
    int keys = 0;
    do {
        ++keys;
        for (const Bloque &b : blocks) {
            EXPECT_EQ(restaurar(permutar(b, key), key), b) << describeCodePoints(key);
        }
        arrangements.insert(permutar(blocks[0], key).str());
    } while (std::next_permutation(key.begin(), key.end()));
    EXPECT_EQ(keys, 720);
    // Every key gives its own arrangement: none is ignored or confused with another.
    EXPECT_EQ(arrangements.size(), 720u);
}

TEST(BloqueType, HoldsAtMostSixCharacters) {
    EXPECT_EQ(Bloque(U"ABCDEFGH"), Bloque(U"ABCDEF"));
    Bloque b(U"ABCDEF");
    // A full block ignores a further character, leaving both its size and its contents as they
    // were.
    b.push_back(U'G');
    EXPECT_EQ(b.size(), 6u);
    EXPECT_EQ(b.str(), U"ABCDEF");
}

} // namespace
} // namespace cipher
