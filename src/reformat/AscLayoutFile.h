// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Layout files (".asc"): the Destination Lineup, Text and Format cells of the grid's data rows,
// one line a row, the three cells joined by TAB, every line ended by CR LF. No header, no
// quoting. Also the rows a freshly sampled source puts into the grid, and how an opened layout
// file replaces them, so that the window and the command line fill the grid alike.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/Error.h"
#include "core/LineReader.h"
#include "core/TextEncoding.h"

namespace quillex::reformat {

// The layout cells of one grid data row.
struct LayoutRow {
    std::string lineup;  // "3  Smith": only the number before the first space counts
    std::string text;    // fixed text, possibly with [n] merge references
    std::string format;
    bool operator==(const LayoutRow&) const = default;
};

// The lines of a layout file as rows: lines end at CR LF, a lone CR or a lone LF (the last needs
// no end); a line's first three TAB-separated parts are the cells, missing parts are empty and
// parts beyond the third are dropped.
std::vector<LayoutRow> parseLayout(std::string_view bytes);
// Reads a layout file; the system's text when it cannot be read. Only the first maxRows lines
// are read (the grid holds no more); linesLeft, when given, tells whether the file has more.
// The file is read in the source's set where that set allows (see core::prepareLayoutText).
inline constexpr std::size_t kAllLines = ~std::size_t{0};
core::Error readLayoutFile(const std::string& path, std::vector<LayoutRow>& rows,
                           std::size_t maxRows = kAllLines, bool* linesLeft = nullptr,
                           const core::TextEncoding& encoding = {});
// The same from a layout file already opened (the command line opens it before the source).
core::Error readLayoutLines(core::LineReader& file, std::vector<LayoutRow>& rows,
                            std::size_t maxRows = kAllLines, bool* linesLeft = nullptr);

// The bytes of a layout file for the rows: every row is written, empty ones as two TABs. A TAB,
// CR or LF inside a cell is written as a space, since the file cannot hold it and it would
// shift every later row on reading back.
std::string layoutBytes(const std::vector<LayoutRow>& rows);

// The five cells (number, sample, lineup, text, format) of the grid row for sampled field
// `number` (from 1) with value `value`. The grid takes a row as TAB-separated text, so a TAB
// in the value carries the rest of the row into the following cells.
std::vector<std::string> sampledRowCells(std::size_t number, std::string_view value);
// Two of those cells without building the row: the Source cell (the value up to its first TAB)
// and, for a value without TAB, the lineup ("k  value").
inline std::string_view sampledSourceCell(std::string_view value) {
    return value.substr(0, value.find('\t'));
}
std::string sampledLineup(std::size_t number, std::string_view value);
// The layout cells (lineup, text, format) of the grid row for sampled field `number`.
LayoutRow sampledRow(std::size_t number, std::string_view value);
// The empty rows a freshly sampled grid has after its row per field.
inline constexpr std::size_t kSpareRows = 19;
// The layout rows after sampling values: one per field (lineup "k  value") and the kSpareRows
// empty spare rows.
std::vector<LayoutRow> sampledLayoutRows(const std::vector<std::string>& values);

// Opens a layout into the grid's rows: row k takes line k; rows after the last line keep what
// they had; lines beyond the last row are not loaded. Returns the number of lines not loaded.
std::size_t applyLayout(std::vector<LayoutRow>& gridRows, const std::vector<LayoutRow>& lines);

}  // namespace quillex::reformat
