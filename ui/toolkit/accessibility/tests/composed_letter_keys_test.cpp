// SPDX-License-Identifier: GPL-3.0-or-later
#include "cipher_test_support/printers.h"
#include "composed_letter_keys.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// One row of the table: text goes to keysymOfCharacter and keysym is the exact answer expected,
// where nullopt means the text must be refused.
struct KeysymCase {
    const char *name;
    QString text;
    std::optional<std::uint32_t> keysym;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// KeysymCase. A failure then shows the row's name, which stays readable where the text is a
// control character or half a surrogate pair.
void PrintTo(const KeysymCase &row, std::ostream *out) {
    *out << row.name;
}

class KeysymOf : public testing::TestWithParam<KeysymCase> {};

// Both sides are compared as optionals, so a refusal where a keysym is due, or the reverse, fails
// the row without reading an empty value.
TEST_P(KeysymOf, IsTheKeyX11GivesTheCharacter) {
    const KeysymCase &row = GetParam();
    EXPECT_EQ(keysymOfCharacter(row.text), row.keysym);
}

// Up to U+00FF the keysym is the code point itself; above it, 0x1000000 is added, so U+0105 gives
// 0x1000105. The emoji's two UTF-16 units, 0xd83d and 0xde00, must first be joined into U+1F600 to
// give 0x101f600. Rows sit on both sides of each limit: 0x1f is refused and 0x20 accepted, 0x7e
// accepted and 0x7f refused, 0x9f refused and 0xa0 accepted.
INSTANTIATE_TEST_SUITE_P(
    Characters, KeysymOf,
    testing::Values(
        // The dead keys' letters of a Spanish keyboard, and the letters beside them.
        KeysymCase{"a_acute_is_latin1s_own", QString::fromUtf8("á"), 0xe1},
        KeysymCase{"capital_e_acute", QString::fromUtf8("É"), 0xc9},
        KeysymCase{"u_diaeresis", QString::fromUtf8("ü"), 0xfc},
        KeysymCase{"n_tilde", QString::fromUtf8("ñ"), 0xf1},
        KeysymCase{"y_diaeresis_last_of_latin1", QString::fromUtf8("ÿ"), 0xff},
        KeysymCase{"no_break_space_first_after_the_controls", QStringLiteral("\u00a0"), 0xa0},
        KeysymCase{"plain_letter", "a", 0x61}, KeysymCase{"space", " ", 0x20},
        KeysymCase{"tilde_last_printable_ascii", "~", 0x7e},
        // Beyond Latin-1: X11's Unicode keysyms.
        KeysymCase{"a_ogonek_first_beyond_latin1", QStringLiteral("\u0105"), 0x1000105},
        KeysymCase{"euro_sign", QStringLiteral("\u20ac"), 0x10020ac},
        KeysymCase{"cjk_ideograph", QStringLiteral("\u4e2d"), 0x1004e2d},
        KeysymCase{"surrogate_pair_is_one_character", QString::fromUtf8("\xF0\x9F\x98\x80"),
                   0x101f600},
        // Nothing that is not one printable character.
        KeysymCase{"empty", QString(), std::nullopt}, KeysymCase{"two_letters", "ab", std::nullopt},
        KeysymCase{"letter_and_combining_accent", QStringLiteral("a\u0301"), std::nullopt},
        KeysymCase{"two_surrogate_pairs", QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x81"),
                   std::nullopt},
        KeysymCase{"lone_high_surrogate", QString(QChar(0xd83d)), std::nullopt},
        KeysymCase{"lone_low_surrogate", QString(QChar(0xde00)), std::nullopt},
        KeysymCase{"low_then_high_surrogate", QString(QChar(0xde00)) + QChar(0xd83d), std::nullopt},
        KeysymCase{"line_feed", "\n", std::nullopt},
        KeysymCase{"nul", QString(QChar(0)), std::nullopt},
        KeysymCase{"unit_separator_last_c0_control", QStringLiteral("\u001f"), std::nullopt},
        KeysymCase{"delete", QStringLiteral("\u007f"), std::nullopt},
        KeysymCase{"last_c1_control", QStringLiteral("\u009f"), std::nullopt}),
    cipher::test_support::RowName());

} // namespace
