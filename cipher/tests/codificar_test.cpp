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

// The sweep crosses the lengths 0, 6, 12, 18 and 24, where the text already fills its blocks and
// still gains a whole one: length 6 gives (6 / 6 + 1) * 6 = 12, so six spaces, while length 5
// gives 6, so one. Checking both the prefix and the tail shows that the padding goes after the
// text and leaves it unchanged.
TEST(Rellenar, AddsOneToSixSpacesUpToOneMoreBlock) {
    for (std::size_t length = 0; length <= 25; ++length) {
        const Texto text(length, U'x');
        const Texto padded = rellenar(text);
        // Unsigned: if the result were shorter than the text, this would wrap to a huge count and
        // fail the upper bound below.
        const std::size_t added = padded.size() - length;
        EXPECT_EQ(padded.size(), (length / 6 + 1) * 6) << length;
        EXPECT_GE(added, 1u) << length;
        EXPECT_LE(added, 6u) << length;
        EXPECT_EQ(padded.substr(0, length), text);
        EXPECT_EQ(padded.substr(length), Texto(added, U' ')) << length;
    }
}

TEST(Partir, CutsIntoBlocksOfSixInOrder) {
    EXPECT_EQ(partir(U"HOLA MUNDO  "), (ListaBloques{U"HOLA M", U"UNDO  "}));
    EXPECT_TRUE(partir(U"").empty());
    // A text that rellenar did not make keeps its remainder as a short last block.
    EXPECT_EQ(partir(U"ABCDEFGH"), (ListaBloques{U"ABCDEF", U"GH"}));
}

// The expected ciphertext is a literal, so these rows check intercalar without leaning on
// reference::intercalar. RowName puts name into the test's name, so it must be unique here and
// hold no spaces or hyphens.
struct LayoutCase {
    const char *name;
    ListaBloques blocks;
    Texto ciphertext;
};

class Intercalar : public testing::TestWithParam<LayoutCase> {};

TEST_P(Intercalar, CiphertextLayout) {
    EXPECT_EQ(intercalar(GetParam().blocks), GetParam().ciphertext);
}

// Trace of short_after_odd: FGHIJ goes in after floor(5 / 2) = 2 characters of ABCDE, giving
// ABFGHIJCDE; KL then goes in after 10 / 2 = 5, giving ABFGHKLIJCDE. The empty block leaves the
// text as it was, so its row has the same ciphertext as "two".
INSTANTIATE_TEST_SUITE_P(
    Layouts, Intercalar,
    testing::Values(
        LayoutCase{"none", {}, U""}, LayoutCase{"one_whole", {U"ABCDEF"}, U"ABCDEF"},
        LayoutCase{"two", {U"ABCDEF", U"GHIJKL"}, U"ABCGHIJKLDEF"},
        LayoutCase{"three_example", {U"ABCDEF", U"GHIJKL", U"MNOPQR"}, U"ABCGHIMNOPQRJKLDEF"},
        LayoutCase{"five",
                   {U"AAAaaa", U"BBBbbb", U"CCCccc", U"DDDddd", U"EEEeee"},
                   U"AAABBBCCCDDDEEEeeedddcccbbbaaa"},
        // Short blocks, from keys with the digits 7 to 9: the first part takes floor(len / 2).
        LayoutCase{"short_odd", {U"ABCDE", U"FGHIJ"}, U"ABFGHIJCDE"},
        LayoutCase{"short_after_odd", {U"ABCDE", U"FGHIJ", U"KL"}, U"ABFGHKLIJCDE"},
        LayoutCase{"empty_block", {U"ABCDEF", U"", U"GHIJKL"}, U"ABCGHIJKLDEF"}),
    RowName());

// Compares the library with the quadratic insertion over random lists, including the empty list
// and empty blocks. Mixed lengths matter because the middle then depends on the running total, not
// on the number of blocks so far.
TEST(Intercalar, MatchesStepByStepInsertionForBlocksOfAnyLength) {
    // A fixed seed makes a failing round come up again on the next run, so the round number in the
    // message is enough to find it.
    std::mt19937 rng(20071028);
    std::uniform_int_distribution<std::size_t> count(0, 40), length(0, 6);
    for (int round = 0; round < 500; ++round) {
        ListaBloques blocks(count(rng));
        for (Bloque &b : blocks) {
            b = Bloque(randomText(rng, length(rng)));
        }
        ASSERT_EQ(intercalar(blocks), reference::intercalar(blocks)) << "round " << round;
    }
}

// One row checks all three fields of Codificacion. blocks holds the text after padding, so its
// last block shows the added spaces, and permuted may hold shorter blocks when the key names
// positions beyond six.
struct EncodingCase {
    const char *name;
    Texto text;
    Clave key;
    ListaBloques blocks;
    ListaBloques permuted;
    Texto ciphertext;
};

class EncodingExample : public testing::TestWithParam<EncodingCase> {};

TEST_P(EncodingExample, GivesBlocksAndCiphertext) {
    const EncodingCase &e = GetParam();
    const Codificacion c = codificarTexto(e.text, e.key);
    EXPECT_EQ(c.bloques, e.blocks);
    EXPECT_EQ(c.permutados, e.permuted);
    EXPECT_EQ(c.texto, e.ciphertext);
}

// Trace of digit_eight_makes_short_blocks: 8 names nothing in a six-character block, so key 182345
// turns ABCDEF into ABCDE. GHIJK goes in after floor(5 / 2) = 2 characters, giving ABGHIJKCDE, and
// the five spaces go in after 10 / 2 = 5. The twelve-character text has a third block because
// rellenar adds six spaces to a text that is already a multiple of six.
INSTANTIATE_TEST_SUITE_P(
    Examples, EncodingExample,
    testing::Values(
        EncodingCase{"hello_world",
                     U"HOLA MUNDO",
                     U"123456",
                     {U"HOLA M", U"UNDO  "},
                     {U"HOLA M", U"UNDO  "},
                     U"HOLUNDO  A M"},
        EncodingCase{
            "empty_text_gives_six_spaces", U"", U"531246", {U"      "}, {U"      "}, U"      "},
        EncodingCase{"six_characters_gain_a_block_of_spaces",
                     U"ABCDEF",
                     U"654321",
                     {U"ABCDEF", U"      "},
                     {U"FEDCBA", U"      "},
                     U"FED      CBA"},
        // CR ends the first block and LF starts the second, so they end up apart.
        EncodingCase{"line_break_split_and_edge_spaces_kept",
                     U"  uno\r\ndos  ",
                     U"123456",
                     {U"  uno\r", U"\ndos  ", U"      "},
                     {U"  uno\r", U"\ndos  ", U"      "},
                     U"  u\ndo      s  no\r"},
        // Five-character blocks make odd lengths; the layout rule still applies.
        EncodingCase{"digit_eight_makes_short_blocks",
                     U"ABCDEFGHIJKL",
                     U"182345",
                     {U"ABCDEF", U"GHIJKL", U"      "},
                     {U"ABCDE", U"GHIJK", U"     "},
                     U"ABGHI     JKCDE"},
        EncodingCase{"key_naming_nothing_gives_empty_ciphertext",
                     U"ABC",
                     U"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600",
                     {U"ABC   "},
                     {U""},
                     U""}),
    RowName());

// Rebuilds each field from the separate steps and compares it with the combined call. The expected
// ciphertext comes from reference::intercalar, so an error in the library's own intercalar cannot
// cancel itself out.
TEST(CodificarTexto, IsTheCompositionOfItsStepsForAnyKeyAndLength) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<std::size_t> length(0, 150);
    for (int round = 0; round < 600; ++round) {
        const Texto text = randomText(rng, length(rng));
        // Every fourth key follows the rule; the others may be short, long or repeat digits, which
        // reaches the dropped and duplicated characters that a permutation cannot produce.
        const Clave key = round % 4 == 0 ? randomRuleKey(rng) : randomKey(rng);
        const ListaBloques blocks = partir(rellenar(text));
        ListaBloques permuted;
        for (const Bloque &b : blocks) {
            permuted.push_back(permutar(b, key));
        }
        const Codificacion c = codificarTexto(text, key);
        const auto where = "round " + std::to_string(round) + ", key " + describeCodePoints(key);
        ASSERT_EQ(c.bloques, blocks) << where;
        ASSERT_EQ(c.permutados, permuted) << where;
        ASSERT_EQ(c.texto, reference::intercalar(permuted)) << where;
        ASSERT_EQ(codificar(text, key), c.texto) << where << ", the text alone";
    }
}

// Holds for rule keys alone: six distinct positions take each character of a block exactly once. A
// key such as 112345 would repeat the first character and lose the sixth.
TEST(CodificarTexto, OnlyMovesCharactersWithAKeyThatFollowsTheRule) {
    std::mt19937 rng(196601);
    std::uniform_int_distribution<std::size_t> length(0, 200);
    for (int round = 0; round < 300; ++round) {
        const Texto text = randomText(rng, length(rng));
        const Clave key = randomRuleKey(rng);
        const Codificacion c = codificarTexto(text, key);
        // The same characters as the padded text, as often, six for every block.
        Texto moved = c.texto, padded = rellenar(text);
        // Sorting both sides removes the order, so equality means the same characters with the
        // same counts.
        std::sort(moved.begin(), moved.end());
        std::sort(padded.begin(), padded.end());
        ASSERT_EQ(moved, padded) << describeCodePoints(text) << " " << describeCodePoints(key);
        // No block shrinks under such a key, so the ciphertext length is a multiple of six, which
        // is why encoding it again adds a full block of padding.
        ASSERT_EQ(c.texto.size(), 6 * c.bloques.size());
        // So encoding a ciphertext again lengthens it by exactly one block.
        ASSERT_EQ(codificarTexto(c.texto, key).texto.size(), c.texto.size() + 6);
    }
}

TEST(CodificarTexto, DoesNotLimitTheLength) {
    // Past the 32,767 blocks a 16-bit list index could number: nothing is capped.
    const Texto text(400'000, U'\U0001F600');
    // 400,000 characters fill 66,666 blocks and leave four over, so two spaces complete block
    // 66,667 and the ciphertext has 400,002 characters.
    const Codificacion c = codificarTexto(text, U"162534");
    EXPECT_EQ(c.bloques.size(), 400'000u / 6 + 1);
    EXPECT_EQ(c.permutados.size(), c.bloques.size());
    EXPECT_EQ(c.texto.size(), (400'000u / 6 + 1) * 6);
}

// The keys break the rule in different ways: a digit outside 1 to 6, too few characters, a
// repeated digit, and no characters at all. The buffer has the six units that "abc" would need
// once padded, and its '#' marks show whether a refused call touched it.
TEST(CodificarEn, WritesNothingForAKeyOutsideTheRule) {
    for (const Clave &key : {Clave(U"123457"), Clave(U"12345"), Clave(U"112345"), Clave()}) {
        std::u16string out(6, u'#');
        EXPECT_FALSE(codificarEn(u"abc", key, out.data())) << describeCodePoints(key);
        EXPECT_EQ(out, u"######");
    }
}

} // namespace
} // namespace cipher
