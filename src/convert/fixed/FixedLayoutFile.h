// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Layout files of the fixed-width converters: one field per line, in one of three syntaxes.
//   extraction     "start,length" with an optional N or n as the line's last character
//   layout         "width,flag"
//   restructuring  "width,flag|start,length"
// flag is L (left, space fill), R (right, space fill) or Z (right, zero fill). Blank lines
// (spaces only) are skipped but counted in the line numbers the messages give.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/TextEncoding.h"

namespace quillex::convert {

enum class LayoutSyntax { Extraction, Layout, Restructuring };

enum class Align : char { Left = 'L', Right = 'R', Zero = 'Z' };

struct LayoutRow {
    std::size_t start = 0;   // 1-based position in the source line
    std::size_t length = 0;  // characters taken from the source line
    bool numeric = false;    // extraction: written without quotes
    std::size_t width = 0;   // characters in the output line
    Align align = Align::Left;
};

struct Layout {
    static constexpr std::size_t kMaxRows = 201;
    std::vector<LayoutRow> rows;
};

// Either the table or the message that refuses the file, in the window's own words.
struct LayoutReading {
    Layout layout;
    std::string message;  // empty when the file was read
    bool ok() const { return message.empty(); }
};

// Checks one field line (not blank) numbered lineNumber; returns the message, empty if it passed.
std::string readLayoutLine(std::string_view line, int lineNumber, LayoutSyntax syntax,
                           LayoutRow& row);

// Reads and checks the whole file named by path, in the source's set where that set allows
// (see core::prepareLayoutText).
LayoutReading readLayoutFile(const std::string& path, LayoutSyntax syntax,
                             const core::TextEncoding& encoding = {});

}  // namespace quillex::convert
