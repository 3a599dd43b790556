// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/reformat/AsciiformWindowBodyLayout.h"

#include <QWidget>
#include <algorithm>

namespace quillex::reformat {

// Lays out two widgets side by side, with the order of the addWidget calls fixing which is which:
// item 0 is the grid, item 1 the lists. Size queries sum the items' widths and take the tallest
// height, while setGeometry divides the width actually given.
GridAndListsLayout::GridAndListsLayout(QWidget* grid, QWidget* lists) {
    addWidget(grid);
    addWidget(lists);
}

// The layout owns its items, not their widgets; takeAt returning null past the end stops the loop.
GridAndListsLayout::~GridAndListsLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void GridAndListsLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

int GridAndListsLayout::count() const {
    return int(items_.size());
}

QLayoutItem* GridAndListsLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

// Ownership of the item passes to the caller.
QLayoutItem* GridAndListsLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

Qt::Orientations GridAndListsLayout::expandingDirections() const {
    return Qt::Horizontal | Qt::Vertical;
}

QSize GridAndListsLayout::total(QSize (QLayoutItem::*size)() const) const {
    QSize sum;
    for (const QLayoutItem* item : items_) {
        const QSize own = (item->*size)().expandedTo(item->minimumSize());
        sum = {sum.width() + own.width(), std::max(sum.height(), own.height())};
    }
    const QMargins margins = contentsMargins();
    // Spacing counts only between items, so two items add it once.
    return sum + QSize(spacing() * (int(items_.size()) - 1) + margins.left() + margins.right(),
                       margins.top() + margins.bottom());
}

QSize GridAndListsLayout::minimumSize() const {
    return total(&QLayoutItem::minimumSize);
}

// Both at their least: a window opens no wider than its content needs.
QSize GridAndListsLayout::sizeHint() const {
    return minimumSize();
}

void GridAndListsLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    // With an item taken out there is no pair to share the width, so nothing is moved.
    if (items_.size() != 2) return;
    const QRect inner = rect.marginsRemoved(contentsMargins());
    QLayoutItem* grid = items_[0];
    QLayoutItem* lists = items_[1];
    const int gridLeast = grid->minimumSize().width();
    const int listsLeast = lists->minimumSize().width();
    const int extra = std::max(0, inner.width() - spacing() - gridLeast - listsLeast);
    const int listsRoom = std::max(0, lists->maximumSize().width() - listsLeast);
    // With an inner width of 700, spacing 10, minimums 300 and 150 and a lists maximum of 200,
    // extra is 240 and listsRoom 50, so the lists get 200 and the grid 490.
    const int listsShare = std::min(extra / 2, listsRoom);
    const int gridWidth = gridLeast + extra - listsShare;
    grid->setGeometry({inner.left(), inner.top(), gridWidth, inner.height()});
    lists->setGeometry({inner.left() + gridWidth + spacing(), inner.top(), listsLeast + listsShare,
                        inner.height()});
}

}  // namespace quillex::reformat
