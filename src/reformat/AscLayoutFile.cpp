#include "reformat/AscLayoutFile.h"

#include <algorithm>
#include <new>

#include "core/LineReader.h"
#include "core/TextSetup.h"

namespace quillex::reformat {
namespace {

LayoutRow rowOfLine(std::string_view line) {
    LayoutRow row;
    std::string* cells[] = {&row.lineup, &row.text, &row.format};
    for (std::string* cell : cells) {
        const std::size_t tab = line.find('\t');
        cell->assign(line.substr(0, tab));
        if (tab == std::string_view::npos) break;
        line.remove_prefix(tab + 1);
    }
    return row;
}

void appendCell(std::string& out, const std::string& cell) {
    for (char c : cell) out.push_back(c == '\t' || c == '\r' || c == '\n' ? ' ' : c);
}

}  // namespace

std::vector<LayoutRow> parseLayout(std::string_view bytes) {
    std::vector<LayoutRow> rows;
    // A byte order mark an editor put first is not part of the first lineup, as the file
    // reader takes it.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    while (!bytes.empty()) {
        const std::size_t end = bytes.find_first_of("\r\n");
        rows.push_back(rowOfLine(bytes.substr(0, end)));
        if (end == std::string_view::npos) break;
        const std::size_t endLength =
            bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1;
        bytes.remove_prefix(end + endLength);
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
    std::vector<LayoutRow> read;
    try {
        std::string_view line;
        while (read.size() < maxRows && file.next(line)) read.push_back(rowOfLine(line));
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
    std::string out;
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
    if (value.find('\t') == std::string_view::npos) return {sampledLineup(number, value), {}, {}};
    std::vector<std::string> cells = sampledRowCells(number, value);
    return {std::move(cells[2]), std::move(cells[3]), std::move(cells[4])};
}

std::vector<LayoutRow> sampledLayoutRows(const std::vector<std::string>& values) {
    std::vector<LayoutRow> rows;
    rows.reserve(values.size() + kSpareRows);
    for (std::size_t k = 0; k < values.size(); ++k) rows.push_back(sampledRow(k + 1, values[k]));
    rows.resize(values.size() + kSpareRows);
    return rows;
}

std::size_t applyLayout(std::vector<LayoutRow>& gridRows, const std::vector<LayoutRow>& lines) {
    const std::size_t loaded = std::min(gridRows.size(), lines.size());
    for (std::size_t k = 0; k < loaded; ++k) gridRows[k] = lines[k];
    return lines.size() - loaded;
}

}  // namespace quillex::reformat
