// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// String patterns: @ and & places, filled from the right (from the left after !), < and >.
#include <string>
#include <string_view>
#include <vector>

#include "reformat/PatternSection.h"

namespace quillex::reformat::pattern {

Section parseString(std::string_view section);
// Formats value by the first section, or the second for an empty value; any value fits. With
// characters, a place takes a UTF-8 character, else a byte.
bool applyString(const std::vector<Section>& sections, std::string_view value, std::string& out,
                 bool characters = false);
// applyString's text written at d (room bytes there), returning its end; nullptr when it does
// not fit.
char* writeStringAt(const std::vector<Section>& sections, std::string_view value, char* d,
                    std::size_t room, bool characters = false);

}  // namespace quillex::reformat::pattern
