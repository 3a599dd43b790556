#include "reformat/DateText.h"

namespace quillex::reformat {

// Not implemented yet.
bool readDateTime(std::string_view, DateTimeValue&) { return false; }
int weekday(int, int, int) { return 0; }
int dayOfYear(int, int, int) { return 0; }

}  // namespace quillex::reformat
