// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the layout grid that the window, the command line and the tests share: which
// rows a run works from, the snapshot it takes of them, and the grid that sampling a source and
// then opening a layout leaves. The window's grid keeps its rows its own way (SpecGridModel) and
// reads them through these; the command line reads an OpenedGrid.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "reformat/AscLayoutFile.h"

namespace quillex::reformat {

// A grid's data rows read one at a time: rowAt(i) is data row i + 1.
using GridRowReader = std::function<LayoutRow(std::size_t)>;

// The rows of a grid held as layout rows; rows past the vector's end are empty. The vector must
// outlive the reader.
GridRowReader rowsOf(const std::vector<LayoutRow>& rows);

// Rows in use, L, of a grid of dataRows data rows: the last row (from 1) whose lineup or text is
// not empty, but at least dataRows - kSpareRows (the sampled field count). Only the spare rows
// are read.
std::size_t rowsInUse(std::size_t dataRows, const GridRowReader& rowAt);

// The snapshot a run works from: rows 1 to L, read row by row as the run is built, so that
// nothing of a large grid is copied first.
struct GridSnapshot {
    std::size_t rows = 0;  // L
    GridRowReader rowAt;   // row i + 1, for i < rows
    // The rows as layout rows, for a caller that keeps them.
    std::vector<LayoutRow> toRows() const;
};
GridSnapshot takeSnapshot(std::size_t dataRows, GridRowReader rowAt);

// The grid as opening a source and then a layout leaves it (sampledLayoutRows, then
// applyLayout), kept without a row per field so that a record of millions of fields costs
// little: a layout line, else the sampled row of the field, else an empty spare row. A sampled
// row's lineup is the field's number alone, which names the same field as "k  value"; a value
// with a TAB carries into the other cells as it does in the window.
class OpenedGrid {
  public:
    // The sampled first record's field count and its values that hold a TAB (field from 0,
    // value), as SampledShape has them.
    OpenedGrid(std::size_t fieldCount,
               std::vector<std::pair<std::size_t, std::string>> tabbedValues);

    std::size_t fieldCount() const { return fields_; }
    std::size_t dataRows() const { return fields_ + kSpareRows; }
    // Opens a layout over the rows: row k takes line k, lines past the last row are dropped.
    // Returns the number of lines dropped.
    std::size_t applyLayout(std::vector<LayoutRow> lines);

    LayoutRow row(std::size_t i) const;  // data row i + 1
    // The snapshot a run takes; it reads this grid, which must outlive the run's building.
    GridSnapshot snapshot() const;

  private:
    std::size_t fields_;
    std::vector<std::pair<std::size_t, std::string>> tabbed_;  // by field
    std::vector<LayoutRow> layout_;
};

}  // namespace quillex::reformat
