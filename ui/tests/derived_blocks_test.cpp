// SPDX-License-Identifier: GPL-3.0-or-later
// The lists' blocks made from one text are the cipher's own lists, block for block: for texts of
// every length around the block size, with line breaks, surrogate pairs and lone surrogates, for
// encoding (the padded message, and each block rearranged) and for decoding (the items, made
// from the text they restore to).
#include "cipher/cipher.h"
#include "cipher_test_support/printers.h"
#include "code_points.h"
#include "derived_blocks.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

struct TextCase {
    std::string name;
    QString text;
};
void PrintTo(const TextCase &row, std::ostream *out) {
    *out << row.name;
}

cipher::ListaBloques blocksOf(const DerivedBlocks &derived) {
    cipher::ListaBloques blocks;
    for (std::size_t k = 0; k < derived.size(); ++k) {
        blocks.push_back(derived.at(k));
    }
    return blocks;
}

class DerivedFrom : public testing::TestWithParam<TextCase> {};

// As a command gives it: the text where it holds no surrogate, its code points otherwise.
DerivedBlocks derivedFrom(const QString &text, std::u32string key, bool padded) {
    if (code_points::holdsSurrogate(text)) {
        return DerivedBlocks(code_points::fromQString(text), std::move(key), padded);
    }
    return DerivedBlocks(text, std::move(key), padded);
}

const std::u32string kKeys[] = {U"123456", U"362514", U"654321"};

TEST_P(DerivedFrom, TheMessageGivesTheEncodingsLists) {
    const QString &text = GetParam().text;
    for (const std::u32string &key : kKeys) {
        const cipher::Codificacion encoded =
            cipher::codificarTexto(code_points::fromQString(text), key);
        const DerivedBlocks plain = derivedFrom(text, std::u32string(), true);
        EXPECT_EQ(blocksOf(plain), encoded.bloques)
            << "key " << std::string(key.begin(), key.end());
        EXPECT_EQ(blocksOf(plain.rearrangedBy(key)), encoded.permutados);
        // Given in code points whatever the text.
        const DerivedBlocks fromCodePoints(code_points::fromQString(text), std::u32string(), true);
        EXPECT_EQ(blocksOf(fromCodePoints.rearrangedBy(key)), encoded.permutados);
    }
}

TEST_P(DerivedFrom, TheRestoredTextGivesTheDecodingsItems) {
    const cipher::Texto ciphertext = code_points::fromQString(GetParam().text);
    if (ciphertext.size() < 3) {
        GTEST_SKIP() << "a text of fewer than three characters has no six-character item";
    }
    for (const std::u32string &key : kKeys) {
        const cipher::Decodificacion decoded = cipher::decodificarTexto(ciphertext, key);
        const DerivedBlocks items = derivedFrom(code_points::toQString(decoded.texto), key, false);
        EXPECT_EQ(blocksOf(DerivedBlocks(decoded.texto, key, false)), decoded.bloques);
        EXPECT_EQ(blocksOf(items), decoded.bloques)
            << "key " << std::string(key.begin(), key.end());
    }
}

QString letters(int length) {
    QString text;
    for (int i = 0; i < length; ++i) {
        text += QChar(u'a' + i % 26);
    }
    return text;
}

std::vector<TextCase> cases() {
    std::vector<TextCase> rows;
    for (int length : {0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 17, 18, 19, 600, 601}) {
        rows.push_back({"letters_" + std::to_string(length), letters(length)});
    }
    rows.push_back({"breaks_and_controls", QString::fromUtf16(u"a\r\nb\rc\n\u2028\u2029\t") +
                                               QChar(0) + QStringLiteral("fin")});
    rows.push_back(
        {"surrogate_pairs", QString::fromUtf16(u"\U0001F600ab\U0001F469\u200D\U0001F4BBcdefgh")});
    rows.push_back({"surrogate_pair_last", letters(11) + QString::fromUtf16(u"\U0001F600")});
    rows.push_back({"lone_surrogates_read_as_u_fffd",
                    QString(QChar(0xD800)) + letters(7) + QChar(0xDC00) + QStringLiteral("x")});
    rows.push_back({"starts_with_u_feff", QString::fromUtf16(u"\uFEFFHola mundo")});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Texts, DerivedFrom, testing::ValuesIn(cases()),
                         cipher::test_support::RowName());

} // namespace
