// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/FormatCatalogue.h"

#include "core/LeadingNumber.h"
#include "core/LineReader.h"
#include "core/Text.h"

namespace quillex::reformat {

// Builds the list of formats to choose from and turns a dialog entry into format text. The fixed
// names are built once and shared, so formatList adds the user's lines to a copy of them; an entry
// that gives no usable format comes back as nullopt.
const std::vector<std::string>& builtInFormats() {
    static const std::vector<std::string> names = {
        "(none)",     "Customize", "Upper Case", "Lower Case", "Proper Case", "Left Trim",
        "Right Trim", "All Trim",  "Alpha",      "Numeric",    "Truncate",    "Blank",
        "mm/dd/yy",   "mmddyy",    "yymmdd",     "#0.00",      "#,##0.00",    "",
    };
    return names;
}

std::vector<std::string> readUserFormats(const std::string& dir) {
    std::vector<std::string> lines;
    core::LineReader reader;
    // The name is joined to dir with no separator, so a dir without its final "/" would name
    // another file.
    if (reader.open(std::string(dir).append("Formats.txt")).failed()) return lines;
    std::string_view line;
    while (reader.next(line)) lines.emplace_back(line);
    return lines;
}

std::vector<std::string> formatList(const std::string& dir) {
    std::vector<std::string> list = builtInFormats();
    for (std::string& line : readUserFormats(dir)) list.push_back(std::move(line));
    return list;
}

std::optional<std::string> customizedFormat(std::string_view entry) {
    const std::string_view trimmed = core::trimSpaces(entry);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

std::optional<std::string> truncateFormat(std::string_view entry) {
    // Only the leading number is tested, but the whole trimmed entry is kept: " 12 " gives
    // "Truncate=12".
    if (!(core::leadingNumberValue(entry) > 0)) return std::nullopt;
    return std::string("Truncate=").append(core::trimSpaces(entry));
}

}  // namespace quillex::reformat
