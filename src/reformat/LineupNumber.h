// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The field a layout row's lineup names: the text before its first space as a whole number.
#include <string_view>

#include "core/Error.h"

namespace quillex::reformat {

// The text before the lineup's first space (all of it when it has no space), converted and
// rounded to a whole number; "Type mismatch" when that is not a number.
core::Error lineupNumber(std::string_view lineup, double& number);

}  // namespace quillex::reformat
