// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The formats the reformatter offers in its format list: the built-in names, an empty item,
// then the user's own lines from Formats.txt; and the rules of the two entry dialogs.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillex::reformat {

// The 18 built-in items, "(none)" first and the empty separator item last.
const std::vector<std::string>& builtInFormats();

// The lines of Formats.txt in dir (ending in "/"), each exactly as read; none when the file
// is missing or unreadable.
std::vector<std::string> readUserFormats(const std::string& dir);

// Built-in items followed by the user's.
std::vector<std::string> formatList(const std::string& dir);

// Customize: the trimmed entry, or nothing (keep the old format) when it is blank.
std::optional<std::string> customizedFormat(std::string_view entry);
// Truncate: "Truncate=" and the trimmed entry when the entry starts with a number above 0,
// else nothing (keep the old format).
std::optional<std::string> truncateFormat(std::string_view entry);

}  // namespace quillex::reformat
