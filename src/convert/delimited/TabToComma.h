#pragma once
// Tab-separated line to comma-delimited record: every field in double quotes, joined by commas;
// the empty field after a tab that ends the line is not written.
#include <string>
#include <string_view>

namespace quillex::convert {

// Appends the record for one line (without its line end) to out.
void tabLineToComma(std::string_view line, std::string& out);

}  // namespace quillex::convert
