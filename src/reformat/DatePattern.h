// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Date and time patterns: day, month, year, quarter, week, hour, minute, second, AM/PM.
#include <string>
#include <string_view>
#include <vector>

#include "reformat/PatternSection.h"

namespace quillex::reformat::pattern {

Section parseDate(std::string_view section);
// Formats value by the first section; false when the value does not read as a date or time.
bool applyDate(const std::vector<Section>& sections, std::string_view value, std::string& out);
// applyDate's text written at d (room bytes there), returning its end; nullptr when applyDate
// would give false or the text does not fit.
char* writeDateAt(const std::vector<Section>& sections, std::string_view value, char* d,
                  std::size_t room);

}  // namespace quillex::reformat::pattern
