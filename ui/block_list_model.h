// SPDX-License-Identifier: GPL-3.0-or-later
// BlockListModel: a list of cipher blocks as a Qt item model, for a QListView.
//
// The view asks only for the rows it shows, so a list of hundreds of thousands of blocks costs
// only what it holds: a list of blocks, or the text its blocks are made from when a row is asked
// for (derived_blocks.h). Rows are numbered by int: no 16-bit limit.
#pragma once

#include "cipher/cipher.h"
#include "derived_blocks.h"

#include <QAbstractListModel>

class BlockListModel : public QAbstractListModel {
    Q_OBJECT

public:
    // Qt::DisplayRole shows line breaks, tabs and other control characters as visible symbols
    // (U+2400 to U+2424) so that each block stays on one row; this role gives the block exactly.
    static constexpr int ExactTextRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    void setBlocks(cipher::ListaBloques blocks);
    void setBlocks(DerivedBlocks blocks);
    void clear();

    int rowCount(const QModelIndex &parent = {}) const override;
    // The base class checks the row through two virtual calls; a view laying out a list asks
    // for every row's index more than once.
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::size_t size() const;
    cipher::Bloque block(std::size_t row) const;

    cipher::ListaBloques blocks_;
    DerivedBlocks derived_;
    bool isDerived_ = false;
};
