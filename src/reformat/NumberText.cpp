#include "reformat/NumberText.h"

namespace quillex::reformat {

// Not implemented yet.
bool readDecimalNumber(std::string_view, char*, DecimalNumber&) { return false; }
bool isNumberText(std::string_view text) { return text.empty(); }

}  // namespace quillex::reformat
