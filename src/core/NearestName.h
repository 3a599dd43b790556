// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The name a mistyped one was most likely meant to be, for "did you mean" hints.
#include <span>
#include <string>
#include <string_view>

namespace quillex::core {

// The edits (a character put in, left out, changed, or two neighbours swapped) between a and b.
std::size_t editDistance(std::string_view a, std::string_view b);

// The nearest of names to typed, when it is near enough to be a slip (at most two edits, and
// fewer than typed has characters); empty when none is. The first of equally near names wins.
std::string nearestName(std::string_view typed, std::span<const std::string_view> names);

}  // namespace quillex::core
