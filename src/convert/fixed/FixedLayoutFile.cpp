// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/fixed/FixedLayoutFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/LeadingNumber.h"
#include "core/LineReader.h"
#include "core/Text.h"
#include "core/TextSetup.h"

namespace quillex::convert {
namespace {

// Widths and positions are whole counts. Zero, negative and fractional values get the message
// a zero gets.
//
// A width is filled in memory for every record: one of millions of characters would exhaust
// memory part-way through a run, so it is refused at reading like a width of 0.
constexpr double kMaxWidth = 1000000.0;

// A start or length only selects bytes of the source line, so any size is accepted; beyond this
// (far longer than any line) they are held at it, which selects the same, and sums of 201 of
// them stay far inside a 64-bit count.
constexpr double kSelectionCap = 281474976710656.0;  // 2^48

bool wholeCount(std::string_view text, double& value) {
    value = core::leadingNumberValue(text);
    return value >= 1 && std::floor(value) == value;
}

bool widthValue(std::string_view text, std::size_t& width) {
    double value = 0;
    if (!wholeCount(text, value) || value > kMaxWidth) return false;
    width = std::size_t(value);
    return true;
}

bool selectionValue(std::string_view text, std::size_t& count) {
    double value = 0;
    if (!wholeCount(text, value)) return false;
    count = std::size_t(std::min(value, kSelectionCap));
    return true;
}

std::string numbered(const char* text, int lineNumber) {
    // One allocation: most lines of a refused file end here.
    const std::string_view head(text);
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, lineNumber).ptr;
    std::string message;
    message.reserve(head.size() + std::size_t(end - digits));
    message.append(head).append(digits, std::size_t(end - digits));
    return message;
}

bool readAlign(std::string_view text, Align& align) {
    text = core::trimSpaces(text);
    if (text.size() != 1) return false;
    switch (core::toUpperAscii(text[0])) {
        case 'L':
            align = Align::Left;
            return true;
        case 'R':
            align = Align::Right;
            return true;
        case 'Z':
            align = Align::Zero;
            return true;
        default:
            return false;
    }
}

constexpr const char* kNoFlag = "A specification line does not have a L/R/Z flag.";
constexpr const char* kBlankValue = "A specification line has a blank value.";

std::string readExtraction(std::string_view line, int lineNumber, LayoutRow& row) {
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos || !selectionValue(line.substr(0, comma), row.start) ||
        !selectionValue(line.substr(comma + 1), row.length))
        return numbered("Incorrect specifications line ", lineNumber);
    row.numeric = line.back() == 'N' || line.back() == 'n';
    return {};
}

// "width,flag": the flag is checked before the width.
std::string readOutputPart(std::string_view part, int lineNumber, const char* noComma,
                           LayoutRow& row) {
    const std::size_t comma = part.find(',');
    if (comma == std::string_view::npos) return numbered(noComma, lineNumber);
    if (!readAlign(part.substr(comma + 1), row.align)) return kNoFlag;
    if (!widthValue(part.substr(0, comma), row.width)) return kBlankValue;
    return {};
}

std::string readRestructuring(std::string_view line, int lineNumber, LayoutRow& row) {
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) return numbered("Incorrect specification line ", lineNumber);
    const std::string_view output = core::trimSpaces(line.substr(0, bar));
    const std::string_view source = core::trimSpaces(line.substr(bar + 1));
    std::string message = readOutputPart(output, lineNumber, "Incorrect specifications line ", row);
    if (!message.empty()) return message;
    const std::size_t comma = source.find(',');
    if (comma == std::string_view::npos)
        return numbered("Incorrect specifications in line ", lineNumber);
    if (!selectionValue(source.substr(0, comma), row.start) ||
        !selectionValue(source.substr(comma + 1), row.length))
        return numbered("Incorrect specification in line ", lineNumber);
    return {};
}

// The message for a field line that finds the table full.
std::string tableFull(LayoutSyntax syntax, int lineNumber) {
    if (syntax == LayoutSyntax::Extraction)
        return numbered("Incorrect specifications line ", lineNumber);
    return kNoFlag;
}

}  // namespace

std::string readLayoutLine(std::string_view line, int lineNumber, LayoutSyntax syntax,
                           LayoutRow& row) {
    row = {};
    switch (syntax) {
        case LayoutSyntax::Extraction:
            return readExtraction(line, lineNumber, row);
        case LayoutSyntax::Layout:
            return readOutputPart(line, lineNumber, "Incorrect specifications line ", row);
        case LayoutSyntax::Restructuring:
            return readRestructuring(line, lineNumber, row);
    }
    return {};
}

LayoutReading readLayoutFile(const std::string& path, LayoutSyntax syntax,
                             const core::TextEncoding& encoding) {
    LayoutReading reading;
    core::LineReader file;
    if (path.empty() || file.open(path).failed()) {
        reading.message = "Specification File is not valid.";
        return reading;
    }
    core::prepareLayoutText(file, encoding);
    std::string_view line;
    int lineNumber = 0;
    while (file.next(line)) {
        ++lineNumber;
        if (core::trimSpaces(line).empty()) continue;
        if (reading.layout.rows.size() == Layout::kMaxRows) {
            reading.message = tableFull(syntax, lineNumber);
            return reading;
        }
        LayoutRow row;
        reading.message = readLayoutLine(line, lineNumber, syntax, row);
        if (!reading.ok()) return reading;
        reading.layout.rows.push_back(row);
    }
    // A file that cannot be read to its end (a device, a failing disk) is not a layout.
    if (file.error().failed()) {
        reading.layout.rows.clear();
        // A line without end (/dev/zero) is too big for memory, and says so.
        reading.message = file.error().kind == core::ErrorKind::OutOfMemory
                              ? file.error().text
                              : "Specification File is not valid.";
    }
    return reading;
}

}  // namespace quillex::convert
