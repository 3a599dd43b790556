// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the first record names the fields: it holds text where the records after it hold
// numbers or dates, or text of another length where they hold text of one length.
#include <string>
#include <string_view>
#include <vector>

namespace quillex::sniff {

// rows: the trimmed values of the first records, field by field.
bool firstRowIsHeader(const std::vector<std::vector<std::string>>& rows);

// A line of dashes, equals signs or plus signs (and spaces): a header's rule.
bool isRuleLine(std::string_view line);

}  // namespace quillex::sniff
