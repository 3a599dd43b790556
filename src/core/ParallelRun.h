// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A run on many processors: the source is cut into blocks at unit ends (BlockCutter), read ahead
// while `jobs` worker threads convert blocks by the method's own run into memory, and the outputs
// are written to the destination strictly in order, straight from the workers' memory, so that
// the destination holds the bytes of one pass, and at any stop a prefix of them ending at a
// record end. At most 2 x `jobs` blocks are held.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/AppendWriter.h"
#include "core/Error.h"
#include "core/LineReader.h"
#include "core/RecordRun.h"
#include "core/RunStop.h"

namespace quillex::core {

// Makes the method's run over one block; called from the worker threads, so it may only read
// what it shares.
using BlockRunFactory = std::function<std::unique_ptr<RecordRun>(LineReader&, AppendWriter&)>;

struct ParallelRunPlan {
    unsigned jobs = 1;
    std::size_t blockSize = 0;       // 0: kDefaultBlockSize, or QUILLEX_JOB_BLOCK bytes when set
    std::uint64_t linesPerUnit = 1;  // a block holds a whole number of these many lines
    // Bytes taken from the source before those its reader holds (a first record read ahead):
    // they come first, and the first block's run reads them as its own.
    std::string_view leading{};
    // Where the source's first record begins (after lines a method skips, which leading holds):
    // blocks that begin there or before it are read as the source's start.
    std::uint64_t firstRecordAt = 0;
    // Shows the runs' notes in order, each with its line from the source's start.
    std::function<void(const BlockNote&, std::uint64_t line)> note{};
    // The records counted (the progress, ParallelOutcome::records) are the runs' steps: a
    // window that counts what its steps convert (fields) counts the same on many processors.
    bool countsSteps = false;
    // This run's own stop (a window's Stop), besides the stop signals; none on the command line.
    const RunStop* stop = nullptr;
};

inline constexpr std::size_t kDefaultBlockSize = 8 * 1024 * 1024;

struct ParallelOutcome {
    std::uint64_t records = 0;  // records written to the destination
    Error failure;              // a block's run could not go on ("Out of memory")
    Error sourceError;          // reading the source failed
    bool stopped = false;       // a stop ended the reading before the source's end
    // Of the blocks given to the destination, the records of those it took whole, and whether
    // it holds part of one (a stalled pipe given up on after a stop).
    std::uint64_t recordsDelivered = 0;
    bool recordCut = false;
    bool endedByNote = false;  // a note said the run stopped at its record
};

// Called after each block written: records so far, source bytes done.
using ParallelProgress = std::function<void(std::uint64_t records, std::uint64_t position)>;

// Runs over source (already open, not yet read) to its end, a failure or a stop request; the
// destination stays open.
ParallelOutcome runInBlocks(LineReader& source, AppendWriter& destination,
                            const BlockRunFactory& makeRun, const ParallelRunPlan& plan,
                            const ParallelProgress& progress = {});

}  // namespace quillex::core
