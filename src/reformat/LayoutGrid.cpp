// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/LayoutGrid.h"

#include <algorithm>

namespace quillex::reformat {

// Works out which rows of a layout grid a run uses and how it reads them. An OpenedGrid answers
// each row from the opened layout first, then from the sampled fields, and its snapshot pairs that
// reader with the count from rowsInUse. The readers made by rowsOf and snapshot hold a reference,
// not a copy, so the vector or the grid must stay alive and in place while they are used.
GridRowReader rowsOf(const std::vector<LayoutRow>& rows) {
    return [&rows](std::size_t i) { return i < rows.size() ? rows[i] : LayoutRow{}; };
}

std::size_t rowsInUse(std::size_t dataRows, const GridRowReader& rowAt) {
    // Every row up to the sampled count is in use anyway.
    const std::size_t floor = dataRows > kSpareRows ? dataRows - kSpareRows : 0;
    // Walking back from the end, the first row with content is the last one in use; empty rows
    // before it still count.
    for (std::size_t used = dataRows; used > floor; --used) {
        const LayoutRow row = rowAt(used - 1);
        if (!row.lineup.empty() || !row.text.empty()) return used;
    }
    return floor;
}

std::vector<LayoutRow> GridSnapshot::toRows() const {
    std::vector<LayoutRow> out;
    out.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i) out.push_back(rowAt(i));
    return out;
}

GridSnapshot takeSnapshot(std::size_t dataRows, GridRowReader rowAt) {
    // Counted before the move: rowsInUse still has to call rowAt.
    const std::size_t rows = rowsInUse(dataRows, rowAt);
    return {rows, std::move(rowAt)};
}

OpenedGrid::OpenedGrid(std::size_t fieldCount,
                       std::vector<std::pair<std::size_t, std::string>> tabbedValues)
    : fields_(fieldCount), tabbed_(std::move(tabbedValues)) {
    // row() finds a field here by binary search, which needs this order.
    std::sort(tabbed_.begin(), tabbed_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::size_t OpenedGrid::applyLayout(std::vector<LayoutRow> lines) {
    const std::size_t dropped = lines.size() > dataRows() ? lines.size() - dataRows() : 0;
    lines.resize(lines.size() - dropped);
    layout_ = std::move(lines);
    return dropped;
}

LayoutRow OpenedGrid::row(std::size_t i) const {
    if (i < layout_.size()) return layout_[i];
    if (i >= fields_) return {};
    const auto tabbed =
        std::lower_bound(tabbed_.begin(), tabbed_.end(), i,
                         [](const auto& entry, std::size_t k) { return entry.first < k; });
    // tabbed_ counts fields from 0, while lineups and sampledRow take them from 1.
    if (tabbed != tabbed_.end() && tabbed->first == i) return sampledRow(i + 1, tabbed->second);
    return {std::to_string(i + 1), {}, {}};
}

GridSnapshot OpenedGrid::snapshot() const {
    return takeSnapshot(dataRows(), [this](std::size_t i) { return row(i); });
}

}  // namespace quillex::reformat
