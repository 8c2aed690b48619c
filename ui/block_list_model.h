// SPDX-License-Identifier: GPL-3.0-or-later
// BlockListModel: a list of cipher blocks as a Qt item model, for a QListView.
//
// The view asks only for the rows it shows, so filling a list with hundreds of thousands of
// blocks costs one move of the vector. Rows are numbered by int: no 16-bit limit.
#pragma once

#include "cipher/cipher.h"

#include <QAbstractListModel>

class BlockListModel : public QAbstractListModel {
    Q_OBJECT

public:
    // Qt::DisplayRole shows line breaks, tabs and other control characters as visible symbols
    // (U+2400 to U+2424) so that each block stays on one row; this role gives the block exactly.
    static constexpr int ExactTextRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    void setBlocks(cipher::ListaBloques blocks);
    void clear();
    const cipher::ListaBloques &blocks() const { return blocks_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    // The base class checks the row through two virtual calls; a view laying out a list asks
    // for every row's index more than once.
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    cipher::ListaBloques blocks_;
};
