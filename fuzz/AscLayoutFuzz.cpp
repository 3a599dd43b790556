// SPDX-License-Identifier: GPL-3.0-or-later
// Layout files: what is read, written and read again stays the same; cells the file cannot
// hold come back with spaces in their place; every written line ends in CR LF; opening a layout
// over the grid's rows loads what fits and counts the rest.
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "PlainRules.h"
#include "reformat/AscLayoutFile.h"

namespace {

using quillex::fuzz::crLfRecords;
using quillex::reformat::LayoutRow;

std::string asWritten(std::string_view cell) {
    std::string out(cell);
    for (char& c : out)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return out;
}

// Rows cut from the input as cells separated by byte 1, three to a row: cells may hold TAB,
// CR and LF, which the writer must not let through.
std::vector<LayoutRow> rowsOfCells(std::string_view input) {
    std::vector<LayoutRow> rows;
    std::size_t cell = 0;
    for (std::size_t at = 0; at <= input.size();) {
        const std::size_t end = std::min(input.find('\x01', at), input.size());
        if (cell % 3 == 0) rows.emplace_back();
        std::string& target = cell % 3 == 0   ? rows.back().lineup
                              : cell % 3 == 1 ? rows.back().text
                                              : rows.back().format;
        target.assign(input.substr(at, end - at));
        ++cell;
        at = end + 1;
    }
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillex::reformat;
    const std::string_view input = quillex::fuzz::bytesOf(data, size);

    // Read, write, read again.
    const std::vector<LayoutRow> rows = parseLayout(input);
    for (const LayoutRow& row : rows)
        for (const std::string* cell : {&row.lineup, &row.text, &row.format})
            QUILLEX_FUZZ_CHECK(cell->find_first_of("\t\r\n") == std::string::npos);
    const std::string written = layoutBytes(rows);
    QUILLEX_FUZZ_CHECK(crLfRecords(written) == rows.size());
    // Rows whose first lineup begins with a byte order mark lose it when read back: a mark
    // that begins a file is not data.
    std::vector<LayoutRow> readable = rows;
    if (!readable.empty())
        readable[0].lineup.erase(0, quillex::fuzz::leadingMark(readable[0].lineup));
    QUILLEX_FUZZ_CHECK(parseLayout(written) == readable);

    // The file reader sees the same rows as the bytes give.
    {
        static quillex::fuzz::MemoryFile file;
        file.assign(input);
        std::vector<LayoutRow> read;
        QUILLEX_FUZZ_CHECK(readLayoutFile(file.path(), read).ok());
        QUILLEX_FUZZ_CHECK(read == rows);
    }

    // Rows of any cells: written and read back, with TAB, CR and LF as spaces.
    const std::vector<LayoutRow> built = rowsOfCells(input);
    const std::string builtBytes = layoutBytes(built);
    QUILLEX_FUZZ_CHECK(crLfRecords(builtBytes) == built.size());
    const std::vector<LayoutRow> back = parseLayout(builtBytes);
    QUILLEX_FUZZ_CHECK(back.size() == built.size());
    for (std::size_t k = 0; k < built.size(); ++k) {
        // A byte order mark that begins the file is not data: the first lineup loses it.
        std::string lineup = asWritten(built[k].lineup);
        if (k == 0) lineup.erase(0, quillex::fuzz::leadingMark(lineup));
        QUILLEX_FUZZ_CHECK(back[k].lineup == lineup);
        QUILLEX_FUZZ_CHECK(back[k].text == asWritten(built[k].text));
        QUILLEX_FUZZ_CHECK(back[k].format == asWritten(built[k].format));
    }

    // Opening the layout over a grid of some size: rows take lines in order, the rest stay.
    const std::size_t gridSize = size ? data[0] % 24 : 0;
    std::vector<LayoutRow> grid(gridSize);
    for (std::size_t k = 0; k < gridSize; ++k) grid[k].lineup = std::to_string(k + 1);
    const std::vector<LayoutRow> before = grid;
    const std::size_t ignored = applyLayout(grid, rows);
    QUILLEX_FUZZ_CHECK(grid.size() == gridSize);
    QUILLEX_FUZZ_CHECK(ignored == (rows.size() > gridSize ? rows.size() - gridSize : 0));
    for (std::size_t k = 0; k < gridSize; ++k)
        QUILLEX_FUZZ_CHECK(grid[k] == (k < rows.size() ? rows[k] : before[k]));

    // A sampled value becomes the row's cells; a TAB in it carries on into the next cells.
    const std::string_view value = input.substr(0, std::min<std::size_t>(input.size(), 200));
    const std::vector<std::string> cells = sampledRowCells(7, value);
    QUILLEX_FUZZ_CHECK(cells.size() == 5);
    std::string rowText = std::string("7\t").append(value).append("\t7  ").append(value);
    rowText.append("\t\t");
    std::string joined;
    for (const std::string& c : cells) joined.append(c).push_back('\t');
    if (value.find('\t') == std::string_view::npos) {
        QUILLEX_FUZZ_CHECK(cells[1] == value);
        QUILLEX_FUZZ_CHECK(cells[2] == std::string("7  ").append(value));
        QUILLEX_FUZZ_CHECK(cells[3].empty() && cells[4].empty());
    }
    // The cells are the row text's first five TAB-separated parts.
    QUILLEX_FUZZ_CHECK(rowText.compare(0, joined.size() - 1, joined, 0, joined.size() - 1) == 0);
    for (const std::string& c : cells) QUILLEX_FUZZ_CHECK(c.find('\t') == std::string::npos);

    const std::vector<std::string> values{std::string(value), "x"};
    const std::vector<LayoutRow> sampled = sampledLayoutRows(values);
    QUILLEX_FUZZ_CHECK(sampled.size() == values.size() + kSpareRows);
    QUILLEX_FUZZ_CHECK(sampled[1] == (LayoutRow{"2  x", "", ""}));
    for (std::size_t k = values.size(); k < sampled.size(); ++k)
        QUILLEX_FUZZ_CHECK(sampled[k] == LayoutRow{});
    return 0;
}
