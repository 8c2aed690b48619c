// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/block_list_view.h"

#include <QEvent>
#include <QHoverEvent>
#include <QItemSelection>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <climits>
#include <cstdlib>

// Each function below gives what QListView gives in the configuration the constructor sets, with
// a row's place computed from its number instead of looked up in a table of every row's place.
// Where QListView's rules have corner cases (a point just below the last row, paging over
// rows that do not fill the viewport), they are followed as they are.

BlockListView::BlockListView(QWidget *parent)
    : QListView(parent) {
    // The row arithmetic in this class rests on these settings: one column, no gaps, one height
    // for all rows, and a vertical scroll bar that counts rows. Changing one means changing
    // rowRect, rowAt and the offsets with it.
    setViewMode(ListMode);
    setFlow(TopToBottom);
    setWrapping(false);
    setMovement(Static);
    setLayoutMode(SinglePass);
    setSpacing(0);
    setUniformItemSizes(true);
    setVerticalScrollMode(ScrollPerItem);
}

// Takes the row count and the common row size, from which the other methods compute every place.
// Both must be set before the base call, which runs updateGeometries and so sets the scroll ranges
// from them. The call goes to QAbstractItemView, past QListView's own layout, which would build
// the table of places.
void BlockListView::doItemsLayout() {
    // Showing or hiding a scroll bar resizes the viewport; in this state that starts no second
    // layout.
    const State oldState = state();
    setState(ExpandingState);
    const QModelIndex root = rootIndex();
    rows_ = model() != nullptr && model()->columnCount(root) > 0 ? model()->rowCount(root) : 0;
    rowSize_ = QSize();
    if (rows_ > 0) {
        // The last row is taken as the size of all, as QListView does.
        const QModelIndex sample = model()->index(rows_ - 1, modelColumn(), root);
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        // Without a delegate the size stays invalid, with a height of -1; rowAt then finds no row
        // and paintEvent draws none.
        if (QAbstractItemDelegate *delegate = itemDelegateForIndex(sample)) {
            rowSize_ = delegate->sizeHint(option, sample);
        }
    }
    QAbstractItemView::doItemsLayout();
    setState(oldState);
}

// The old count must not be applied to a model whose rows have changed; with 0, no row has a place
// until the next layout counts again.
void BlockListView::reset() {
    rows_ = 0;
    QListView::reset();
}

// In contents coordinates, before scrolling: with rows 20 high, row 3 covers y 60 to 79. A row
// outside the laid out ones gives a null rectangle.
QRect BlockListView::rowRect(int row) const {
    if (row < 0 || row >= rows_) {
        return {};
    }
    return {QPoint(0, row * rowSize_.height()), rowSize_};
}

// The inverse of rowRect, also in contents coordinates, or -1 where there is no row. The lower
// edge counts as inside: with 10 rows 20 high, y 200 divides to 10 and is brought back to row 9,
// while y 201 gives -1.
int BlockListView::rowAt(const QPoint &contentsPoint) const {
    const int height = rowSize_.height();
    if (rows_ <= 0 || height <= 0 || contentsPoint.x() < 0 || contentsPoint.y() < 0 ||
        contentsPoint.y() > rows_ * height) {
        return -1;
    }
    return std::min(contentsPoint.y() / height, rows_ - 1);
}

// A row number is handed to the model unchecked, rowAt's -1 included, so callers test the index
// they get for validity.
QModelIndex BlockListView::rowIndex(int row) const {
    return model() != nullptr ? model()->index(row, modelColumn(), rootIndex()) : QModelIndex();
}

// Rows narrower than the viewport are stretched across it, so painting and hit testing cover the
// full line.
int BlockListView::paintedWidth() const {
    return std::max(rowSize_.width(), viewport()->width());
}

QRect BlockListView::visualRect(const QModelIndex &index) const {
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() ||
        index.column() != modelColumn()) {
        return {};
    }
    // The count and size may be out of date while a layout is pending, so it runs first; the cast
    // is there because this override is const and the layout is not.
    const_cast<BlockListView *>(this)->executeDelayedItemsLayout();
    QRect rect = rowRect(index.row());
    if (!rect.isValid()) {
        return rect;
    }
    rect.setWidth(std::max(rect.width(), paintedWidth()));
    // From contents to viewport coordinates: scrolled to row 5 with rows 20 high, row 7 moves from
    // y 140 to y 40.
    return rect.translated(-horizontalOffset(), -verticalOffset());
}

QModelIndex BlockListView::indexAt(const QPoint &point) const {
    const_cast<BlockListView *>(this)->executeDelayedItemsLayout();
    const QModelIndex index = rowIndex(rowAt(point + QPoint(horizontalOffset(), verticalOffset())));
    // Drops the extra edge that rowAt accepts: with 10 rows 20 high and no scrolling, y 200 finds
    // row 9, whose rectangle ends at 199, so the result is invalid.
    return index.isValid() && visualRect(index).contains(point) ? index : QModelIndex();
}

// In a right-to-left layout the bar runs the other way: at its maximum the offset is 0.
int BlockListView::horizontalOffset() const {
    const QScrollBar *bar = horizontalScrollBar();
    return isRightToLeft() ? bar->maximum() - bar->value() : bar->value();
}

// Turns the bar's row number into pixels. A value beyond the row count, as can remain just after
// reset, counts as not scrolled.
int BlockListView::verticalOffset() const {
    const int value = verticalScrollBar()->value();
    return value < 0 || value > rows_ ? 0 : value * rowSize_.height();
}

void BlockListView::updateGeometries() {
    QScrollBar *horizontal = horizontalScrollBar();
    QScrollBar *vertical = verticalScrollBar();
    if (geometry().isEmpty() || rows_ <= 0) {
        horizontal->setRange(0, 0);
        vertical->setRange(0, 0);
    } else {
        const int viewportWidth = viewport()->width();
        horizontal->setSingleStep(rowSize_.width());
        horizontal->setPageStep(viewportWidth);
        // A row narrower than the viewport makes the maximum negative; QScrollBar raises it to the
        // minimum, leaving nothing to scroll.
        horizontal->setRange(0, rowSize_.width() - viewportWidth);
        // Scrolling per item: a step is a row, a page the rows that fit whole in the viewport,
        // or every row when all fit.
        const int viewportHeight = viewport()->height();
        const int height = rowSize_.height();
        // With every row fitting, this makes the maximum below -1, which QScrollBar raises to 0.
        // Otherwise, 10 rows 20 high in a viewport of 110 give a page of 5 and a range of 0 to 5,
        // so the last value shows rows 5 to 9.
        int pageSteps = rows_ + 1;
        if (rows_ * height > viewportHeight) {
            pageSteps = height > 0 ? viewportHeight / height : 0;
        }
        vertical->setSingleStep(1);
        vertical->setPageStep(pageSteps);
        vertical->setRange(0, rows_ - pageSteps);
    }
    QAbstractItemView::updateGeometries();
    // With the bar switched off, a row wider than the viewport must not be scrollable: the empty
    // range holds horizontalOffset at 0.
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
        horizontal->setRange(0, 0);
    }
}

void BlockListView::scrollContentsBy(int dx, int dy) {
    // The scroll bar counts rows; the viewport moves by pixels.
    const int value = verticalScrollBar()->value();
    // dy is the old value minus the new one, so adding it gives back the old value. Going from row
    // 3 to row 5, dy is -2 and rows 20 high move by -40 pixels, upwards.
    const int previous = std::clamp(value + dy, 0, rows_);
    const int now = std::clamp(value, 0, rows_);
    QAbstractItemView::scrollContentsBy(isRightToLeft() ? -dx : dx,
                                        (previous - now) * rowSize_.height());
}

// Only the vertical bar is moved; setting its value is what scrolls, through scrollContentsBy.
void BlockListView::scrollTo(const QModelIndex &index, ScrollHint hint) {
    if (index.parent() != rootIndex() || index.column() != modelColumn()) {
        return;
    }
    const QRect rect = visualRect(index);
    if (!rect.isValid()) {
        return;
    }
    const QRect area = viewport()->rect();
    // A row wider than the viewport is never contained in it. If it fits vertically, neither hint
    // below applies and the bar is set to the value it already has.
    if (hint == EnsureVisible && area.contains(rect)) {
        viewport()->update(rect);
        return;
    }
    QScrollBar *vertical = verticalScrollBar();
    const int row = index.row();
    int value = std::clamp(vertical->value(), 0, rows_);
    // A row out of sight is brought in by the nearer edge, which is the least movement.
    if (hint == EnsureVisible && rect.top() < area.top()) {
        hint = PositionAtTop;
    } else if (hint == EnsureVisible && rect.bottom() > area.bottom()) {
        hint = PositionAtBottom;
    }
    if (hint != EnsureVisible) {
        // The rows that fit above and with this one in the viewport.
        const int extent = rect.height();
        int topRow = row;
        // Counts upwards from the row while whole rows still fit. With rows 20 high and a viewport
        // of 110, row 9 stops at topRow 5, so shown is 5: at the bottom the first visible row is
        // 5, at the centre it is 9 - 2 = 7. Stopping at row 0 keeps both from going negative.
        while (topRow > 0 && (row - (topRow - 1)) * rowSize_.height() + extent <= area.height()) {
            --topRow;
        }
        const int shown = row - topRow + 1;
        switch (hint) {
        case PositionAtTop:
            value = row;
            break;
        case PositionAtBottom:
            value = row - shown + 1;
            break;
        case PositionAtCenter:
            value = row - shown / 2;
            break;
        default:
            break;
        }
    }
    // The bar limits the value to its range, so a row near the end asked for at the top stops at
    // the last page.
    vertical->setValue(value);
}

// Returns the index to go to without making it current. Single steps pass over disabled rows and
// stay put if none is left; with no current index, any action leads to the first enabled row.
QModelIndex BlockListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    executeDelayedItemsLayout();
    const auto available = [this](int row) {
        const QModelIndex index = rowIndex(row);
        return index.isValid() && (model()->flags(index) & Qt::ItemIsEnabled);
    };
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        int row = 0;
        while (row < rows_ && !available(row)) {
            ++row;
        }
        return row < rows_ ? rowIndex(row) : QModelIndex();
    }
    if (cursorAction == MoveUp || cursorAction == MovePrevious) {
        int row = current.row() - 1;
        while (row >= 0 && !available(row)) {
            --row;
        }
        return row >= 0 ? rowIndex(row) : current;
    }
    if (cursorAction == MoveDown || cursorAction == MoveNext) {
        int row = current.row() + 1;
        while (row < rows_ && !available(row)) {
            ++row;
        }
        return row < rows_ ? rowIndex(row) : current;
    }

    const QRect initialRect = rowRect(current.row());
    QRect rect = initialRect;
    // The current row has no place, being outside the laid out rows or without a size. Past this
    // point rows_ is at least 1.
    if (rect.isEmpty()) {
        return rowIndex(0);
    }
    const int contentsHeight = rows_ * rowSize_.height();
    const int viewportHeight = viewport()->height();
    // The rows whose place lies within the rectangle's height, as QListView finds them.
    const auto rowsIn = [&](const QRect &area) {
        QModelIndexList found;
        if (area.right() < 0 || area.top() > contentsHeight) {
            return found;
        }
        const int height = rowSize_.height();
        // A top exactly at the end of the contents would divide to rows_, one too many, so it is
        // held to the last row.
        int row = area.top() < 0 ? 0 : std::min(area.top() / std::max(height, 1), rows_ - 1);
        for (; row < rows_ && row * height <= area.bottom(); ++row) {
            found.append(rowIndex(row));
        }
        return found;
    };
    // Of the candidates, the row nearest to the current one.
    const auto closestRow = [&](const QModelIndexList &candidates) {
        int shortest = INT_MAX;
        QModelIndex closest;
        for (const QModelIndex &candidate : candidates) {
            const int distance =
                std::abs(rowRect(candidate.row()).center().y() - initialRect.center().y());
            // On a tie the earlier row wins; with no candidates the result is an invalid index.
            if (distance < shortest) {
                shortest = distance;
                closest = candidate;
            }
        }
        return closest;
    };
    QModelIndexList candidates;

    switch (cursorAction) {
    case MovePageUp: {
        // Where a row fills the viewport or more, a page would not leave the row, so it becomes a
        // single step.
        if (rect.height() >= viewportHeight) {
            return moveCursor(MoveUp, modifiers);
        }
        // Looks for the highest row that still fits in one viewport together with the current one.
        // With rows 20 high and a viewport of 100, row 10 covers 200 to 219; the rectangle starts
        // at 101, slides to 102 and touches rows 5 and 6. Row 6 is nearer and its top, 120, is
        // past 219 - 100, so it is the answer.
        rect.moveTop(rect.top() - viewportHeight + 1);
        // Near the start the rectangle shrinks to a sliver at the top edge, from which the loop
        // slides down to the first row that qualifies.
        if (rect.top() < rect.height()) {
            rect.setTop(0);
            rect.setBottom(1);
        }
        QModelIndex found = current;
        while (candidates.isEmpty() ||
               rowRect(found.row()).top() <= initialRect.bottom() - viewport()->rect().height() ||
               rect.top() <= 0) {
            // One pixel at a time, back towards the current row, until the row found meets the
            // page limit.
            rect.translate(0, 1);
            if (rect.bottom() <= 0) {
                return current;
            }
            candidates = rowsIn(rect);
            found = closestRow(candidates);
        }
        return found;
    }
    case MovePageDown: {
        if (rect.height() >= viewportHeight) {
            return moveCursor(MoveDown, modifiers);
        }
        // The mirror of paging up. With the same sizes and 20 rows, row 10 puts the rectangle at
        // 299, then 298, touching rows 14 and 15; row 14 is nearer and ends at 299, short of 100 +
        // 200, so it is the answer.
        rect.moveTop(rect.top() + viewportHeight - 1);
        // Near the end a sliver at the bottom edge takes the rectangle's place, and the loop
        // slides it up.
        if (rect.bottom() > contentsHeight - rect.height()) {
            rect.setTop(contentsHeight - 1);
            rect.setBottom(contentsHeight);
        }
        QModelIndex found = current;
        while (candidates.isEmpty() ||
               rowRect(found.row()).bottom() >= viewport()->rect().height() + initialRect.top() ||
               rect.bottom() > contentsHeight) {
            rect.translate(0, -1);
            if (rect.top() >= contentsHeight) {
                return current;
            }
            candidates = rowsIn(rect);
            found = closestRow(candidates);
        }
        return found;
    }
    case MoveHome:
        return rowIndex(0);
    case MoveEnd:
        return rowIndex(rows_ - 1);
    default:
        // One column: there is nothing to the left or right.
        return current;
    }
}

// Takes a rectangle in viewport coordinates and selects whole rows. A single point, a drag and any
// other rectangle each follow rules of their own.
void BlockListView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) {
    if (selectionModel() == nullptr) {
        return;
    }
    executeDelayedItemsLayout();
    const QPoint offset(horizontalOffset(), verticalOffset());
    const auto enabled = [this](const QModelIndex &index) {
        return index.isValid() && (model()->flags(index) & Qt::ItemIsEnabled);
    };
    QItemSelection selection;
    if (rect.width() == 1 && rect.height() == 1) {
        const QModelIndex pressed = rowIndex(rowAt(rect.topLeft() + offset));
        if (enabled(pressed)) {
            selection.select(pressed, pressed);
        }
    } else {
        QModelIndex first, last;
        if (state() == DragSelectingState) {
            const QRect area = rect.translated(offset);
            const int height = std::max(rowSize_.height(), 1);
            if (area.right() >= 0 && area.top() <= rows_ * rowSize_.height() && rows_ > 0) {
                // While dragging, the rectangle may reach past the rows, so its ends are held to
                // them. With rows 20 high, contents y 30 to 70 select rows 1 to 3.
                const int top = area.top() < 0 ? 0 : std::min(area.top() / height, rows_ - 1);
                int bottom = top;
                while (bottom + 1 < rows_ && (bottom + 1) * rowSize_.height() <= area.bottom()) {
                    ++bottom;
                }
                // Fails when the rectangle lies wholly above the first row: top was held to 0, but
                // the area ends before it.
                if (bottom * rowSize_.height() <= area.bottom()) {
                    first = rowIndex(top);
                    last = rowIndex(bottom);
                }
            }
        } else {
            // Outside a drag only the rows at the two corners count. If either corner misses the
            // rows or hits a disabled one, nothing is selected.
            first = rowIndex(rowAt(rect.topLeft() + offset));
            last = rowIndex(rowAt(rect.bottomRight() + offset));
            if (!enabled(first) || !enabled(last)) {
                first = last = QModelIndex();
            }
        }
        if (first.isValid() && last.isValid()) {
            // The corners can come in reverse order, the first below the last; the range needs
            // them ascending.
            if (first.row() > last.row()) {
                std::swap(first, last);
            }
            selection.select(first, last);
        }
    }
    // An empty selection is passed on too: with a clearing command it removes what was selected.
    selectionModel()->select(selection, command);
}

QRegion BlockListView::visualRegionForSelection(const QItemSelection &selection) const {
    QRegion region;
    const QRect area = viewport()->rect();
    for (const QItemSelectionRange &range : selection) {
        if (!range.isValid() || range.parent() != rootIndex()) {
            continue;
        }
        // Rows in a range are contiguous, so its first and last rows bound it in one rectangle.
        // The rectangle is added whole, not clipped, but only if it meets the viewport.
        const QRect rect(visualRect(rowIndex(range.top())).topLeft(),
                         visualRect(rowIndex(range.bottom())).bottomRight());
        if (area.intersects(rect)) {
            region += rect;
        }
    }
    return region;
}

bool BlockListView::viewportEvent(QEvent *event) {
    // The row under the pointer, which the base class keeps to itself, for painting.
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // Stored before the base class handles the event, so that paintEvent, which compares each
        // row with it, has the new row by the time a repaint follows.
        hover_ = indexAt(static_cast<QHoverEvent *>(event)->position().toPoint());
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        hover_ = QPersistentModelIndex();
        break;
    default:
        break;
    }
    return QListView::viewportEvent(event);
}

void BlockListView::paintEvent(QPaintEvent *event) {
    // A height of 0 or less must not get past here, since the first row is found by dividing by
    // it.
    if (itemDelegate() == nullptr || rows_ <= 0 || rowSize_.height() <= 0) {
        return;
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QPainter painter(viewport());

    const QRect area = event->rect().translated(horizontalOffset(), verticalOffset());
    if (area.right() < 0 || area.top() > rows_ * rowSize_.height()) {
        return;
    }
    const int height = rowSize_.height();
    // Painting starts at the first row the exposed area touches and stops after the last, so the
    // cost follows what is shown and not the length of the list. Scrolled to row 5 with rows 20
    // high, an area 110 high spans 100 to 209 and paints rows 5 to 10.
    const int firstRow = area.top() < 0 ? 0 : std::min(area.top() / height, rows_ - 1);

    const QModelIndex current = currentIndex();
    const QItemSelectionModel *selections = selectionModel();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QStyle::State state = option.state;
    const bool enabled = (state & QStyle::State_Enabled) != 0;
    const bool editing = this->state() == EditingState;
    const bool alternate = alternatingRowColors();
    const int maxWidth = paintedWidth();

    for (int row = firstRow; row < rows_ && row * height <= area.bottom(); ++row) {
        const QModelIndex index = rowIndex(row);
        if (!index.isValid()) {
            break; // rows removed and not laid out yet
        }
        option.rect = visualRect(index);
        option.rect.setWidth(std::min(maxWidth, option.rect.width()));
        // The option is reused from row to row, so it starts again from the view's state;
        // otherwise selection or focus would carry over to the next row.
        option.state = state;
        if (selections != nullptr && selections->isSelected(index)) {
            option.state |= QStyle::State_Selected;
        }
        // In a disabled view, rows keep the state and palette the option was set up with;
        // otherwise the colour group is set for each row, so that a disabled row does not grey the
        // ones after it.
        if (enabled) {
            QPalette::ColorGroup group = QPalette::Normal;
            if (!(model()->flags(index) & Qt::ItemIsEnabled)) {
                option.state &= ~QStyle::State_Enabled;
                group = QPalette::Disabled;
            }
            option.palette.setCurrentColorGroup(group);
        }
        if (focus && current == index) {
            option.state |= QStyle::State_HasFocus;
            if (editing) {
                option.state |= QStyle::State_Editing;
            }
        }
        option.state.setFlag(QStyle::State_MouseOver, index == hover_);
        if (alternate) {
            option.features.setFlag(QStyleOptionViewItem::Alternate, (row & 1) != 0);
            // The row panel is drawn as if unselected, to give the alternating background alone;
            // the full state is put back for the delegate.
            const QStyle::State withSelection = option.state;
            option.state &= ~QStyle::State_Selected;
            style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
            option.state = withSelection;
        }
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}
