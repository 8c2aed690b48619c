// SPDX-License-Identifier: GPL-3.0-or-later
#include "cipher/cipher.h"
#include "cipher_test_support/code_points.h"
#include "cipher_test_support/printers.h"
#include "cipher_test_support/reference.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace cipher {
namespace {

using reference::randomKey;
using reference::randomRuleKey;
using reference::randomText;
using test_support::describeCodePoints;
using test_support::RowName;

// No key appears here because separation depends on the ciphertext's length alone; the items are
// still in their rearranged order.
struct SeparationCase {
    const char *name;
    Texto ciphertext;
    ListaBloques items;
};

class Desintercalar : public testing::TestWithParam<SeparationCase> {};

TEST_P(Desintercalar, Items) {
    EXPECT_EQ(desintercalar(GetParam().ciphertext), GetParam().items);
}

// Trace of "eight": L / 2 = 4, so i takes 1 and 4. The first item joins positions 1 to 3 with 6 to
// 8, the second 4 to 6 with 3 to 5, so C to F are used twice. In "thirteen", i stops at 4 because
// 7 exceeds 6, and the middle character G lands in no item.
INSTANTIATE_TEST_SUITE_P(
    Readings, Desintercalar,
    testing::Values(
        SeparationCase{"hello_world_example", U"HOLUNDO  A M", {U"HOLA M", U"UNDO  "}},
        SeparationCase{"three_blocks", U"ABCGHIMNOPQRJKLDEF", {U"ABCDEF", U"GHIJKL", U"MNOPQR"}},
        SeparationCase{"empty", U"", {}}, SeparationCase{"one_character", U"A", {}},
        // The groups of a two-character text reach past either end; only what lies inside counts.
        SeparationCase{"two_characters", U"AB", {U"ABAB"}},
        SeparationCase{"three_characters_twice", U"ABC", {U"ABCABC"}},
        // Lengths the encoder cannot make: items overlap or skip characters, always six long.
        SeparationCase{"four_overlap", U"ABCD", {U"ABCBCD"}},
        SeparationCase{"seven", U"ABCDEFG", {U"ABCEFG"}},
        SeparationCase{"eight", U"ABCDEFGH", {U"ABCFGH", U"DEFCDE"}},
        SeparationCase{"thirteen", U"ABCDEFGHIJKLM", {U"ABCKLM", U"DEFHIJ"}}),
    RowName());

// text is the restored result with its padding spaces kept, while items are the pieces before the
// key is applied.
struct DecodingCase {
    const char *name;
    Texto ciphertext;
    Clave key;
    Texto text;
    ListaBloques items;
};

class DecodingExample : public testing::TestWithParam<DecodingCase> {};

TEST_P(DecodingExample, GivesTextAndItems) {
    const DecodingCase &e = GetParam();
    const Decodificacion d = decodificarTexto(e.ciphertext, e.key);
    EXPECT_EQ(d.texto, e.text);
    EXPECT_EQ(d.bloques, e.items);
}

// Trace of two_characters: the item ABAB has four places. Key digits 6 and 5 point past its end, 4
// puts the third character A in place four, and 3 puts the fourth character B in place three.
// Digits 2 and 1 stand at key places five and six, beyond the item, so places one and two keep A
// and B: ABBA.
INSTANTIATE_TEST_SUITE_P(
    Examples, DecodingExample,
    testing::Values(
        DecodingCase{
            "hello_world", U"HOLUNDO  A M", U"123456", U"HOLA MUNDO  ", {U"HOLA M", U"UNDO  "}},
        DecodingCase{"six_spaces", U"      ", U"246135", U"      ", {U"      "}},
        DecodingCase{"empty", U"", U"654321", U"", {}},
        DecodingCase{"one_character", U"A", U"654321", U"", {}},
        DecodingCase{"two_characters", U"AB", U"654321", U"ABBA", {U"ABAB"}},
        DecodingCase{"three_characters", U"ABC", U"654321", U"CBACBA", {U"ABCABC"}}),
    RowName());

// The ciphertexts are random rather than encoded, so their lengths need not be multiples of six
// and the items may overlap or skip characters. The combined call must still agree with
// desintercalar followed by restaurar on each item.
TEST(DecodificarTexto, IsTheCompositionOfItsStepsForAnyKeyAndLength) {
    std::mt19937 rng(13);
    std::uniform_int_distribution<std::size_t> length(0, 150);
    for (int round = 0; round < 600; ++round) {
        // Now and then a text long enough that the output grows in more than one stretch.
        const std::size_t size = round % 100 == 0 ? 60'000 + length(rng) : length(rng);
        const Texto ciphertext = randomText(rng, size);
        const Clave key = round % 4 == 0 ? randomRuleKey(rng) : randomKey(rng);
        const ListaBloques items = desintercalar(ciphertext);
        Texto joined;
        for (const Bloque &item : items) {
            joined.append(restaurar(item, key).view());
        }
        const Decodificacion d = decodificarTexto(ciphertext, key);
        const auto where = "round " + std::to_string(round) + ", key " + describeCodePoints(key);
        ASSERT_EQ(d.bloques, items) << where;
        ASSERT_EQ(d.texto, joined) << where;
        ASSERT_EQ(decodificar(ciphertext, key), joined) << where << ", the text alone";
    }
}

TEST(DecodificarTexto, UndoesEncodingWithTheSameKey) {
    std::mt19937 rng(281007);
    std::uniform_int_distribution<std::size_t> length(0, 300);
    for (int round = 0; round < 1000; ++round) {
        const Texto text = randomText(rng, length(rng));
        const Clave key = randomRuleKey(rng);
        const Codificacion c = codificarTexto(text, key);
        const Decodificacion d = decodificarTexto(c.texto, key);
        // The expected value is the padded text, since decoding cannot tell padding from spaces
        // the message ended with.
        ASSERT_EQ(d.texto, rellenar(text))
            << describeCodePoints(text) << " " << describeCodePoints(key);
        // Separation undoes intercalar before the key comes in, so the items must equal the
        // encoder's rearranged blocks.
        ASSERT_EQ(d.bloques, c.permutados);
    }
}

// The key 123456 leaves every item as it is, so the wrong result is the rearranged blocks joined:
// it starts with "nMseja", which is "Mensaj" under 314265. Any rule key only moves characters
// within items, so the sorted texts must match.
TEST(DecodificarTexto, AnotherKeyGivesAnotherOrderOfTheSameCharacters) {
    const Texto text = U"Mensaje de prueba\r\ncon dos l\u00EDneas";
    const Texto ciphertext = codificarTexto(text, U"314265").texto;
    Texto wrong = decodificarTexto(ciphertext, U"123456").texto;
    Texto right = rellenar(text);
    EXPECT_NE(wrong, right);
    std::sort(wrong.begin(), wrong.end());
    std::sort(right.begin(), right.end());
    EXPECT_EQ(wrong, right);
}

// The length is one more than a multiple of six, so the round trip also covers a last block with
// one character and five spaces.
TEST(DecodificarTexto, LongTextWithoutLimit) {
    std::mt19937 rng(32767);
    const Texto text = randomText(rng, 1'000'003);
    const Clave key = U"615243";
    EXPECT_EQ(decodificarTexto(codificarTexto(text, key).texto, key).texto, rellenar(text));
}

// All the refused calls share one buffer, so the single comparison after them catches a write by
// any of them.
TEST(DecodificarEn, WritesNothingForAShortTextOrAKeyOutsideTheRule) {
    std::u16string out(12, u'#');
    EXPECT_FALSE(decodificarEn(u"ab", U"123456", out.data()));
    EXPECT_FALSE(decodificarEn(u"", U"123456", out.data()));
    EXPECT_FALSE(decodificarEn(u"abcdef", U"123457", out.data()));
    EXPECT_FALSE(decodificarEn(u"abcdef", U"12345", out.data()));
    EXPECT_EQ(out, std::u16string(12, u'#'));
    // Two units give length 0 here, although decodificarTexto makes four characters from such a
    // text; three give 6 because the same three are read as both front and back.
    EXPECT_EQ(longitudDecodificada(2), 0u);
    EXPECT_EQ(longitudDecodificada(3), 6u);
    EXPECT_EQ(longitudDecodificada(12), 12u);
}

} // namespace
} // namespace cipher
