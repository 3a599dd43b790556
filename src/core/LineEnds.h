// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds the line ends of many lines in one pass over a block, for a run that converts the lines
// already read without asking the reader for each (see LineByLineRun::steps).
#include <cstddef>
#include <cstdint>

namespace quillex::core {

// Where the lines at the front of [p, p + n) end (kPadding readable bytes follow it): at[i] is
// the offset of line i's CR or LF, a CR LF counting as one end, up to `most` of them. Only an
// end followed by another byte of the block counts (a CR at the edge may be followed by an LF
// not yet read). Returns how many were found.
std::size_t findLineEnds(const char* p, std::size_t n, std::uint32_t* at, std::size_t most);

}  // namespace quillex::core
