// SPDX-License-Identifier: GPL-3.0-or-later
#include "block_list_model.h"

#include <gtest/gtest.h>

namespace {

// Exercises the model behind the block lists: control characters are shown as visible symbols
// while a separate role gives each block back exactly. The second test fills it beyond sixteen-bit
// row counts, clears it and counts the resets that views are told of.
TEST(BlockListModel, ShowsEachBlockInARowAndKeepsItExactly) {
    BlockListModel model;
    // The last block is given with its length, as a plain literal would end at its leading NUL.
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
    // 100,000 rows exceed 65,535, the largest unsigned sixteen-bit number.
    model.setBlocks(cipher::ListaBloques(100'000, cipher::Bloque(U"ABCDEF")));
    EXPECT_EQ(model.rowCount(), 100'000);
    EXPECT_EQ(model.index(99'999).data(BlockListModel::ExactTextRole).toString(),
              QStringLiteral("ABCDEF"));
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    // One reset for filling and one for clearing, however many rows there are.
    EXPECT_EQ(resets, 2);
}

} // namespace
