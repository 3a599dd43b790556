// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Batch mode: "METHOD [OPTIONS] --output-dir=DIR SOURCE..." runs the method once per source,
// each into DIR under the source's own name with the method's extension. The runs share one
// progress line and end in one summary; the exit status is the worst of them.
#include <cstdint>

#include "cli/Cli.h"
#include "cli/Progress.h"

namespace quillex::cli {

inline constexpr Option kOutputDirOption{.name = "output-dir",
                                         .shortName = 'O',
                                         .valueName = "DIR",
                                         .help = "batch: each SOURCE into DIR under its own name",
                                         .fileValue = true};

// Whether the subcommand takes --output-dir: a method that writes one file per source (not
// combine-files, which appends every file to one work file).
bool hasBatchMode(const Subcommand& subcommand);

// Runs the subcommand: once, or once per source when --output-dir is given.
int runMethod(const Subcommand& subcommand, const Arguments& args);

// The batch the current run belongs to, for its progress: null outside a batch. records and
// bytesDone count the runs before this one; bytesTotal is the size of every source.
struct BatchProgress {
    Progress line{-1};  // the batch's DESTs are files in DIR, never the terminal
    std::uint64_t records = 0;
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0;
};
BatchProgress* currentBatch();

}  // namespace quillex::cli
