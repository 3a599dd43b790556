// SPDX-License-Identifier: GPL-3.0-or-later
#include "sniff/LayoutWriter.h"

#include <algorithm>

#include "convert/fixed/FixedLayoutFile.h"

namespace quillex::sniff {
namespace {

std::string tooMany(std::size_t rows) {
    return std::to_string(rows) + " fields: a layout file holds at most " +
           std::to_string(convert::Layout::kMaxRows);
}

}  // namespace

LayoutText layoutText(const Result& result) {
    LayoutText layout;
    if (result.kind == Kind::FixedWidth) {
        if (result.columns.size() > convert::Layout::kMaxRows)
            layout.problem = tooMany(result.columns.size());
        for (const Column& c : result.columns) {
            layout.bytes += std::to_string(c.start) + "," + std::to_string(c.length);
            if (c.kind == ValueKind::Number) layout.bytes += ",N";
            layout.bytes += "\r\n";
        }
    } else if (result.kind == Kind::OneFieldPerLine) {
        layout.problem = "one field per line: there is no layout to write";
    } else {
        if (result.fieldShapes.size() > convert::Layout::kMaxRows)
            layout.problem = tooMany(result.fieldShapes.size());
        for (const Field& f : result.fieldShapes) {
            // A width of 0 is refused by the reader: an always empty field keeps one space.
            layout.bytes += std::to_string(std::max<std::size_t>(f.width, 1));
            layout.bytes += f.kind == ValueKind::Number ? ",R\r\n" : ",L\r\n";
        }
    }
    if (!layout.ok()) layout.bytes.clear();
    return layout;
}

LayoutText restructuringLayoutText(const Result& result) {
    LayoutText layout;
    if (result.kind != Kind::FixedWidth) {
        layout.problem = std::string("the source is ") + kindName(result.kind) +
                         ", not fixed-width: there are no columns to restructure";
        return layout;
    }
    if (result.columns.size() > convert::Layout::kMaxRows) {
        layout.problem = tooMany(result.columns.size());
        return layout;
    }
    // Each column where it was and as wide, its value at the left: a column holds the spaces
    // that part it from the next, so the values stay apart whichever way a number was aligned.
    for (const Column& c : result.columns) {
        const std::string length = std::to_string(c.length);
        layout.bytes += length + ",L|" + std::to_string(c.start) + "," + length + "\r\n";
    }
    return layout;
}

}  // namespace quillex::sniff
