// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Number patterns: digit placeholders, the point, thousands, percent, scientific notation.
#include <string>
#include <string_view>
#include <vector>

#include "reformat/PatternSection.h"

namespace quillex::reformat::pattern {

Section parseNumber(std::string_view section);
// Formats value by the first section, or the negative or zero one where the pattern has it;
// false when the value does not read as a number.
bool applyNumber(const std::vector<Section>& sections, std::string_view value, std::string& out);
// applyNumber's text written at d instead, with no copy on the way; nullptr when the value does
// not read as a number, is longer than 128 bytes, or its text might not fit in room bytes.
char* writeNumberAt(const std::vector<Section>& sections, std::string_view value, char* d,
                    std::size_t room);

}  // namespace quillex::reformat::pattern
