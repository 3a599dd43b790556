// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tab-separated line to comma-delimited record: every field in double quotes, joined by commas;
// the empty field after a tab that ends the line is not written. The standard dialect doubles
// the quotes inside a field.
#include <memory>
#include <string_view>

#include "core/CommaDialect.h"
#include "core/OutBuffer.h"
#include "core/RecordRun.h"

namespace quillex::convert {

// Appends the record for one line (without its line end) to out. The line must be followed by
// 15 readable bytes, as LineReader's lines are (see LineReader::kPadding).
void tabLineToComma(std::string_view line, core::OutBuffer& out);
// The same in the standard dialect.
void tabLineToStandardComma(std::string_view line, core::OutBuffer& out);

// The whole conversion, as the window and the command line run it.
std::unique_ptr<core::RecordRun> makeTabToCommaRun(
    core::LineReader& source, core::AppendWriter& destination,
    core::CommaDialect dialect = core::CommaDialect::Classic);

}  // namespace quillex::convert
