// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/AscLayoutFile.h"

#include <algorithm>
#include <new>

#include "core/LineReader.h"
#include "core/TextSetup.h"

namespace quillex::reformat {
namespace {

// Turns layout bytes or lines into rows of three cells, turns rows back into bytes, and builds the
// rows that a sampled record puts into the grid. The two ways in, a whole block of bytes and a
// line reader, share one cell splitter, so a line means the same in both. Rows read from a file
// are collected apart and handed over only on success. Sampled values go through the same kind of
// TAB splitting, which is why a TAB in a value moves the cells after it.
void fillRow(LayoutRow& row, std::string_view line) {
    std::string* cells[] = {&row.lineup, &row.text, &row.format};
    for (std::string* cell : cells) {
        const std::size_t tab = line.find('\t');
        cell->assign(line.substr(0, tab));
        if (tab == std::string_view::npos) break;
        line.remove_prefix(tab + 1);
    }
}

// Counts matches that do not overlap. The part must not be empty: the search would then find the
// same place again without end.
std::size_t countOf(std::string_view bytes, std::string_view part) {
    std::size_t n = 0;
    for (std::size_t at = bytes.find(part); at != std::string_view::npos;
         at = bytes.find(part, at + part.size()))
        ++n;
    return n;
}

// Appended whole, then the few line-breaking bytes blanked: a byte at a time costs more.
void appendCell(std::string& out, const std::string& cell) {
    // The start is kept so that only this cell is blanked; the TABs and line ends already in the
    // output must survive.
    const std::size_t from = out.size();
    out.append(cell);
    for (const char c : {'\t', '\r', '\n'})
        for (std::size_t at = out.find(c, from); at != std::string::npos; at = out.find(c, at + 1))
            out[at] = ' ';
}

}  // namespace

std::vector<LayoutRow> parseLayout(std::string_view bytes) {
    std::vector<LayoutRow> rows;
    // A byte order mark an editor put first is not part of the first lineup, as the file
    // reader takes it.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    // One row a line end (a CR LF is one), and one for a last line without an end.
    rows.reserve(countOf(bytes, "\r") + countOf(bytes, "\n") - countOf(bytes, "\r\n") + 1);
    // The next CR and LF are kept apart and searched for only once passed.
    std::size_t cr = bytes.find('\r'), lf = bytes.find('\n'), at = 0;
    // With "a\r\nb" the CR is at 1 and the LF at 2, so the first row is "a" and the next line
    // starts at 3. No end is found there, the rest "b" becomes the last row and the loop breaks.
    // Bytes that finish with a line end give no extra row.
    while (at < bytes.size()) {
        if (cr < at) cr = bytes.find('\r', at);
        if (lf < at) lf = bytes.find('\n', at);
        const std::size_t end = std::min(cr, lf);
        fillRow(rows.emplace_back(), bytes.substr(at, end - at));
        if (end == std::string_view::npos) break;
        at = end + (end == cr && lf == end + 1 ? 2 : 1);
    }
    return rows;
}

core::Error readLayoutFile(const std::string& path, std::vector<LayoutRow>& rows,
                           std::size_t maxRows, bool* linesLeft,
                           const core::TextEncoding& encoding) {
    core::LineReader file;
    if (core::Error error = file.open(path); error.failed()) return error;
    core::prepareLayoutText(file, encoding);
    return readLayoutLines(file, rows, maxRows, linesLeft);
}

core::Error readLayoutLines(core::LineReader& file, std::vector<LayoutRow>& rows,
                            std::size_t maxRows, bool* linesLeft) {
    // Rows are gathered here first, so a failure half way leaves the caller's vector as it was.
    std::vector<LayoutRow> read;
    try {
        std::string_view line;
        while (read.size() < maxRows && file.next(line)) fillRow(read.emplace_back(), line);
        // Lines can be left over only when the cap stopped the loop; below the cap it ended
        // because the reader gave no further line.
        const bool more = read.size() == maxRows && !file.atEnd();
        // A file not read as far as it is used changes nothing.
        if (file.error().failed()) return file.error();
        if (linesLeft) *linesLeft = more;
    } catch (const std::bad_alloc&) {
        return core::Error::of(core::ErrorKind::OutOfMemory);
    }
    rows = std::move(read);
    return core::Error::none();
}

std::string layoutBytes(const std::vector<LayoutRow>& rows) {
    // The 4 added for each row are its two TABs and the CR LF. Blanking swaps one byte for one, so
    // the sum is the exact length.
    std::size_t size = 0;
    for (const LayoutRow& row : rows)
        size += row.lineup.size() + row.text.size() + row.format.size() + 4;
    std::string out;
    out.reserve(size);
    for (const LayoutRow& row : rows) {
        appendCell(out, row.lineup);
        out.push_back('\t');
        appendCell(out, row.text);
        out.push_back('\t');
        appendCell(out, row.format);
        out.append("\r\n");
    }
    return out;
}

std::string sampledLineup(std::size_t number, std::string_view value) {
    return std::to_string(number).append("  ").append(value);
}

std::vector<std::string> sampledRowCells(std::size_t number, std::string_view value) {
    std::string rowText = std::to_string(number);
    // Field 3 with "Smith" splits into "3", "Smith", "3  Smith" and two empty cells. With "a",
    // TAB, "b" the cells are "3", "a", "b", "3  a", "b": the lineup becomes "b", and what follows
    // the fifth cell is dropped.
    rowText.append("\t").append(value).append("\t").append(sampledLineup(number, value));
    rowText.append("\t\t");
    std::vector<std::string> cells;
    std::string_view rest = rowText;
    while (cells.size() < 5) {
        const std::size_t tab = rest.find('\t');
        cells.emplace_back(rest.substr(0, tab));
        if (tab == std::string_view::npos) break;
        rest.remove_prefix(tab + 1);
    }
    cells.resize(5);
    return cells;
}

LayoutRow sampledRow(std::size_t number, std::string_view value) {
    // Without a TAB nothing shifts, so the result equals the long way through the five cells.
    if (value.find('\t') == std::string_view::npos) return {sampledLineup(number, value), {}, {}};
    std::vector<std::string> cells = sampledRowCells(number, value);
    return {std::move(cells[2]), std::move(cells[3]), std::move(cells[4])};
}

std::vector<LayoutRow> sampledLayoutRows(const std::vector<std::string>& values) {
    std::vector<LayoutRow> rows;
    rows.reserve(values.size() + kSpareRows);
    for (std::size_t k = 0; k < values.size(); ++k) rows.push_back(sampledRow(k + 1, values[k]));
    // Growing the vector appends the spare rows as empty ones; the reserve above already counted
    // them.
    rows.resize(values.size() + kSpareRows);
    return rows;
}

std::size_t applyLayout(std::vector<LayoutRow>& gridRows, const std::vector<LayoutRow>& lines) {
    // With 3 grid rows and 5 lines, 3 rows are replaced and 2 is returned.
    const std::size_t loaded = std::min(gridRows.size(), lines.size());
    for (std::size_t k = 0; k < loaded; ++k) gridRows[k] = lines[k];
    return lines.size() - loaded;
}

}  // namespace quillex::reformat
