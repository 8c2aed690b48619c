// SPDX-License-Identifier: GPL-3.0-or-later
#include "block_list_model.h"

#include "code_points.h"

namespace {

// The Unicode control pictures: U+2400 + c for C0 controls, U+2421 for DEL, U+2424 (newline)
// for the separators that would otherwise break the row.
char32_t visibleSymbol(char32_t c) {
    if (c < 0x20) {
        return 0x2400 + c;
    }
    if (c == 0x7F) {
        return 0x2421;
    }
    // Newline never gets this far: 0x0A passes the first test and shows as U+240A, not U+2424.
    if (c == 0x85 || c == 0x2028 || c == 0x2029) {
        return 0x2424;
    }
    return c;
}

} // namespace

// Fills the stored source and empties the derived one, so only one of them holds blocks. The flag
// must change together with them, inside the reset, because size() and block() choose their source
// by it.
void BlockListModel::setBlocks(cipher::ListaBloques blocks) {
    beginResetModel();
    blocks_ = std::move(blocks);
    derived_ = DerivedBlocks();
    isDerived_ = false;
    endResetModel();
}

void BlockListModel::setBlocks(DerivedBlocks blocks) {
    beginResetModel();
    blocks_ = cipher::ListaBloques();
    derived_ = std::move(blocks);
    isDerived_ = true;
    endResetModel();
}

std::size_t BlockListModel::size() const {
    return isDerived_ ? derived_.size() : blocks_.size();
}

// Does not compare row with size(); the caller must, as data() does before calling.
cipher::Bloque BlockListModel::block(std::size_t row) const {
    return isDerived_ ? derived_.at(row) : blocks_[row];
}

// The argument's type selects the stored overload, so isDerived_ ends up false even after a
// derived list.
void BlockListModel::clear() {
    setBlocks(cipher::ListaBloques());
}

int BlockListModel::rowCount(const QModelIndex &parent) const {
    // The list is flat: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(size());
}

QModelIndex BlockListModel::index(int row, int column, const QModelIndex &parent) const {
    const bool inside =
        !parent.isValid() && column == 0 && row >= 0 && static_cast<std::size_t>(row) < size();
    return inside ? createIndex(row, column) : QModelIndex();
}

QVariant BlockListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= size()) {
        return {};
    }
    const cipher::Bloque block = this->block(static_cast<std::size_t>(index.row()));
    switch (role) {
    case ExactTextRole:
        return code_points::toQString(block.view());
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        // Symbols replace code points one for one, so a block of "a", tab, "b" still shows three
        // characters, with U+2409 in the middle.
        std::u32string shown;
        for (char32_t c : block) {
            shown += visibleSymbol(c);
        }
        return code_points::toQString(shown);
    }
    default:
        return {};
    }
}
