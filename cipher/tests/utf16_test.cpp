// SPDX-License-Identifier: GPL-3.0-or-later
// The cipher's steps on UTF-16 units, each taken as one character: for a text with no surrogate,
// the same text as the steps on code points, unit for unit, written where it is asked, and not a
// unit past it, for every length and every key that follows the rule.
#include "cipher/cipher.h"
#include "cipher/recorrido.h"
#include "cipher_test_support/printers.h"
#include "cipher_test_support/reference.h"

#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>

namespace cipher {
namespace {

using reference::randomRuleKey;
using reference::randomUnits;
using reference::writtenInUtf16;

struct StepCase {
    const char *name;
    bool (*inUtf16)(std::u16string_view, std::u32string_view, char16_t *);
    std::size_t (*length)(std::size_t);
    Texto (*inCodePoints)(std::u32string_view, std::u32string_view);
    // The walk over the units the step writes (recorrido.h), and whether it walked.
    std::u16string (*walk)(std::u16string_view, std::u32string_view, bool &);
    std::size_t shortest;
    unsigned seed;
};
void PrintTo(const StepCase &row, std::ostream *out) {
    *out << row.name;
}

std::u16string walkedEncoding(std::u16string_view text, std::u32string_view key, bool &walked) {
    std::u16string units;
    walked = recorrerCodificado(text, key, [&](char16_t unit) { units += unit; });
    return units;
}
std::u16string walkedDecoding(std::u16string_view text, std::u32string_view key, bool &walked) {
    std::u16string units;
    walked = recorrerDecodificado(text, key, [&](char16_t unit) { units += unit; });
    return units;
}

class InUtf16 : public testing::TestWithParam<StepCase> {};

TEST_P(InUtf16, GivesTheTextOfTheStepOnCodePoints) {
    const StepCase &step = GetParam();
    std::mt19937 rng(step.seed);
    std::uniform_int_distribution<std::size_t> length(step.shortest, 150);
    for (int round = 0; round < 600; ++round) {
        // Now and then a text long enough to take many blocks of the cache.
        const std::u16string text =
            randomUnits(rng, round % 100 == 0 ? 60'000 + length(rng) : length(rng));
        const Clave key = randomRuleKey(rng);
        const auto [how, written] =
            writtenInUtf16(step.inUtf16, text, key, step.length(text.size()));
        ASSERT_EQ(how, "written") << "round " << round;
        ASSERT_EQ(written, step.inCodePoints(Texto(text.begin(), text.end()), key))
            << "round " << round;
    }
}

// The walks visit, unit for unit and in order, what the steps on UTF-16 write, for every length
// from the shortest each takes (with now and then a long text) and a key that follows the rule;
// for a key outside it, or a ciphertext too short, they visit nothing.
TEST_P(InUtf16, TheWalkVisitsWhatTheStepWrites) {
    const StepCase &step = GetParam();
    std::mt19937 rng(step.seed);
    for (std::size_t size = step.shortest; size < 200; ++size) {
        const std::u16string text = randomUnits(rng, size % 50 == 0 ? 60'000 + size : size);
        const Clave key = randomRuleKey(rng);
        const auto [how, written] =
            writtenInUtf16(step.inUtf16, text, key, step.length(text.size()));
        ASSERT_EQ(how, "written") << "length " << text.size();
        bool walked = false;
        const std::u16string visited = step.walk(text, key, walked);
        ASSERT_EQ(Texto(visited.begin(), visited.end()), written) << "length " << text.size();
        EXPECT_TRUE(walked);
    }
}

TEST_P(InUtf16, TheWalkVisitsNothingForAKeyOutsideTheRuleOrATextTooShort) {
    const StepCase &step = GetParam();
    bool walked = true;
    EXPECT_EQ(step.walk(u"abcdefgh", U"123455", walked), u"");
    EXPECT_FALSE(walked);
    EXPECT_EQ(step.walk(u"abcdefgh", U"12345", walked), u"");
    EXPECT_FALSE(walked);
    if (step.shortest > 0) {
        EXPECT_EQ(step.walk(u"ab", U"123456", walked), u"");
        EXPECT_FALSE(walked);
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, InUtf16,
                         testing::Values(StepCase{"codificar", codificarEn, longitudCodificada,
                                                  codificar, walkedEncoding, 0, 17},
                                         StepCase{"decodificar", decodificarEn,
                                                  longitudDecodificada, decodificar, walkedDecoding,
                                                  3, 19}),
                         test_support::RowName());

} // namespace
} // namespace cipher
