// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When a run may be cut into blocks converted on several processors, for the command line's
// --jobs and the windows' "Use all processors" alike.
#include "core/AppendWriter.h"
#include "core/RunSettings.h"

namespace quillex::core {

// The processors the machine offers a run (--jobs=auto), at least 1 and at most kMostJobs.
unsigned processorCount();
// The most threads a run takes: each holds a block of the source and one of output.
inline constexpr unsigned kMostJobs = 256;

// More than one job, written with CR LF (blocks are), to a destination whose character set
// encodes a block's text the same wherever the text is cut (no shift states).
bool runsInBlocks(const RunSettings& settings, const AppendWriter& destination);

bool isRegularFile(int fd);

}  // namespace quillex::core
