#pragma once
// Tab-separated line to comma-delimited record: every field in double quotes, joined by commas;
// the empty field after a tab that ends the line is not written.
#include <string_view>

#include "core/OutBuffer.h"

namespace quillex::convert {

// Appends the record for one line (without its line end) to out. The line must be followed by
// 15 readable bytes, as LineReader's lines are (see LineReader::kPadding).
void tabLineToComma(std::string_view line, core::OutBuffer& out);

}  // namespace quillex::convert
