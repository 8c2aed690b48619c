// SPDX-License-Identifier: GPL-3.0-or-later
#include "cipher_test_support/printers.h"
#include "toolkit/block_list_model.h"
#include "toolkit/code_points.h"
#include "toolkit/twips.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// Checks the toolkit's pure conversions and its block list model, with no window shown. Twip rows
// run through one parameterised test, while the other tests send values out and back, so that a
// loss in either direction shows. The code point tests fix what a QString can carry, and the model
// tests fix what a row displays against the exact text it keeps.
struct TwipsCase {
    const char *name;
    int twips;
    int dpi;
    int pixels;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TwipsCase; without it a failure would print the row's raw bytes.
void PrintTo(const TwipsCase &row, std::ostream *out) {
    *out << row.name;
}

class Twips : public testing::TestWithParam<TwipsCase> {};

TEST_P(Twips, ToPixels) {
    EXPECT_EQ(twips::toPixels(GetParam().twips, GetParam().dpi), GetParam().pixels);
}

// An inch is 1440 twips, so a pixel at 96 dpi is 15 of them. The rows pin rounding to nearest: 800
// / 15 = 53.3 gives 53, and 10 / 15 = 0.67 gives 1.
INSTANTIATE_TEST_SUITE_P(Conversion, Twips,
                         testing::Values(TwipsCase{"fifteen_make_a_pixel", 15, 96, 1},
                                         TwipsCase{"client_area_width", 10095, 96, 673},
                                         TwipsCase{"client_area_height", 6390, 96, 426},
                                         TwipsCase{"vertical_margin_rounds_down", 800, 96, 53},
                                         TwipsCase{"ten_round_up", 10, 96, 1},
                                         TwipsCase{"zero", 0, 96, 0},
                                         TwipsCase{"double_density", 10095, 192, 1346},
                                         TwipsCase{"inch_at_120_dpi", 1440, 120, 120}),
                         cipher::test_support::RowName());

TEST(Twips, FromPixelsGivesBackTheDesignedValue) {
    EXPECT_EQ(twips::fromPixels(673, 96), 10095);
    EXPECT_EQ(twips::fromPixels(426, 96), 6390);
    // Only the trip from pixels to twips and back can be exact, since many twip values share one
    // pixel. At 144 dpi a pixel is 10 twips.
    for (int px = 0; px < 2000; ++px) {
        ASSERT_EQ(twips::toPixels(twips::fromPixels(px, 96), 96), px);
        ASSERT_EQ(twips::toPixels(twips::fromPixels(px, 144), 144), px);
    }
}

TEST(CodePoints, RoundTripIsExact) {
    // The NUL is added to a std::u32string because one built from a plain literal would end there.
    const std::u32string samples[] = {
        U"", U"Hola", std::u32string(U"\r\n\r\n\u2028\u2029\u00A0\t") + U'\0' + U"\uFDD0\uFDD1",
        U"\U0001F469\u200D\U0001F4BB e\u0301 \u05E9\u05DC\u05D5\u05DD", U"\U0010FFFF\uFFFF"};
    for (const auto &sample : samples) {
        EXPECT_EQ(code_points::fromQString(code_points::toQString(sample)), sample);
    }
    // A code point above U+FFFF takes a surrogate pair, so size() counts two for one character.
    EXPECT_EQ(code_points::toQString(U"\U0001F600").size(), 2);
}

TEST(CodePoints, WhatAQStringCannotCarryBecomesU_FFFD) {
    EXPECT_EQ(code_points::fromQString(QString(QChar(0xD800))), U"\uFFFD");
    EXPECT_EQ(code_points::fromQString(QString(QChar(0xDC00)) + QStringLiteral("a")), U"\uFFFDa");
    const char32_t invalid[] = {0xD800, U'a', 0x110000};
    EXPECT_EQ(code_points::fromQString(code_points::toQString(std::u32string_view(invalid, 3))),
              U"\uFFFDa\uFFFD");
}

TEST(BlockListModel, ShowsEachBlockInARowAndKeepsItExactly) {
    BlockListModel model;
    // The last block is given its length, 2, since its first character is NUL. Displayed, every
    // control or separator here becomes one visible sign, so CR LF shows as two.
    model.setBlocks({cipher::Bloque(U"HOLA M"), cipher::Bloque(U"a\r\nb\t\u2028"),
                     cipher::Bloque(std::u32string_view(U"\0\x7F", 2))});
    ASSERT_EQ(model.rowCount(), 3);
    const auto text = [&](int row, int role) { return model.index(row).data(role).toString(); };
    EXPECT_EQ(text(0, Qt::DisplayRole), QStringLiteral("HOLA M"));
    EXPECT_EQ(text(1, Qt::DisplayRole), QStringLiteral("a\u240D\u240Ab\u2409\u2424"));
    EXPECT_EQ(text(2, Qt::DisplayRole), QStringLiteral("\u2400\u2421"));
    EXPECT_EQ(text(1, BlockListModel::ExactTextRole), QStringLiteral("a\r\nb\t\u2028"));
    EXPECT_FALSE(model.index(3).data(Qt::DisplayRole).isValid());
}

TEST(BlockListModel, HasNoSixteenBitLimit) {
    BlockListModel model;
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    // 100,000 rows exceed 65,535, so an index cut to sixteen bits would miss the last row.
    model.setBlocks(cipher::ListaBloques(100'000, cipher::Bloque(U"ABCDEF")));
    EXPECT_EQ(model.rowCount(), 100'000);
    EXPECT_EQ(model.index(99'999).data(BlockListModel::ExactTextRole).toString(),
              QStringLiteral("ABCDEF"));
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    // One reset comes from setBlocks and one from clear, however many rows change.
    EXPECT_EQ(resets, 2);
}

} // namespace
