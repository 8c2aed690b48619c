// SPDX-License-Identifier: GPL-3.0-or-later
// BlockListView: a plain list whose rows are all of one size, for lists of hundreds of thousands
// of blocks.
//
// It looks and behaves as a QListView in list mode with uniform item sizes (one column, top to
// bottom, no wrapping, static items, scrolling per item), and it is one, so that accessibility
// and code that looks for the lists by type see a QListView. What differs is the cost of a model
// reset: QListView records the place of every row (docs/performance.md has the figures); this view
// places a row by arithmetic, so laying it out costs the same for any number of rows.
//
// Contract: the constructor sets the settings above, and they must stay as set. Every row is as
// large as the last one, the rule QListView applies with uniform item sizes; rows are never
// hidden; the layout runs left to right. One difference remains: scrolling by the wheel or the
// scroll bar does not cancel the delayed scroll to an item just clicked, which QListView stops
// through a timer that only it can reach.
#pragma once

#include <QListView>
#include <QPersistentModelIndex>

class BlockListView : public QListView {
    Q_OBJECT

public:
    explicit BlockListView(QWidget *parent = nullptr);

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;
    void doItemsLayout() override;
    // Until the next layout the view shows no rows, as QListView does after a reset.
    void reset() override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void paintEvent(QPaintEvent *event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;

private:
    // The row's rectangle in contents coordinates, as QListView::rectForIndex gives it; empty
    // for a row outside the list.
    QRect rowRect(int row) const;
    // The row at a contents position, or -1.
    int rowAt(const QPoint &contentsPoint) const;
    QModelIndex rowIndex(int row) const;
    // The width a row is painted and hit at: the row's, or the viewport's if wider.
    int paintedWidth() const;

    int rows_ = 0;
    QSize rowSize_;
    QPersistentModelIndex hover_;
};
