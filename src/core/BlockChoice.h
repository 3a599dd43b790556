// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When a run may be cut into blocks converted on several processors, for the command line's
// --jobs and the windows' "Use all processors" alike.
#include "core/RunSettings.h"

namespace quillex::core {

// The processors the machine offers a run (--jobs=auto), at least 1 and at most kMostJobs.
unsigned processorCount();
// The most threads a run takes: each holds a block of the source and one of output.
inline constexpr unsigned kMostJobs = 256;

// More than one job, and nothing the block runner cannot cut on: a decoded source is cut on its
// decoded text and a record length on characters, which it does not do yet; blocks are written
// with CR LF, so another line end takes one pass too.
bool runsInBlocks(const RunSettings& settings);

bool isRegularFile(int fd);

}  // namespace quillex::core
