// SPDX-License-Identifier: GPL-3.0-or-later
// A run driven to its end in slices, or in blocks on several processors, with the progress line,
// the stop signals and the report of how it ended.
#include <chrono>
#include <optional>
#include <utility>

#include "cli/Batch.h"
#include "cli/Cli.h"
#include "cli/Progress.h"
#include "cli/TextEncodingCli.h"
#include "core/BlockChoice.h"
#include "core/QuotedValues.h"

namespace quillex::cli {
namespace {

// The records a stopped run delivered, and a record a stalled pipe took in part.
std::string stopCount(std::uint64_t delivered, bool recordCut) {
    std::string text = std::to_string(delivered) + " records written";
    if (recordCut) text += "; record " + std::to_string(delivered + 1) + " was cut short";
    return text;
}

// How the run ended, once both files are closed: a stop, text not valid in its set, the run's
// own failure, the destination's, the source's, or success (with its summary line).
int reportEnd(std::uint64_t delivered, bool recordCut, const core::Error& failure,
              const core::Error& sourceError, const core::LineReader& source,
              const core::AppendWriter& destination, Progress& progress) {
    if (interrupted()) {
        message(std::string(stopReason()) + ": " + stopCount(delivered, recordCut));
        return stopExitCode();
    }
    // Text not valid in its set, or a record cut short: the records before it are kept.
    for (const auto& [error, name] : {std::pair{&sourceError, namedSource()},
                                      std::pair{&destination.error(), namedDestination()}}) {
        if (failure.ok() && error->kind == core::ErrorKind::InvalidText) {
            message(name + ": " + error->text);
            return destination.recordsDelivered() > 0 ? kDataStopped : kUsage;
        }
    }
    // A record of the source too big for memory: the run's own allocation failed, or the reader
    // gave up on a line it could not hold.
    if (failure.failed() || sourceError.kind == core::ErrorKind::OutOfMemory) {
        message(namedSource() + ": " + (failure.failed() ? failure : sourceError).text);
        return destination.bytesWritten() > 0 ? kDataStopped : kUsage;
    }
    if (const core::Error& error = destination.error(); error.failed()) {
        message(namedDestination() + ": " + error.text);
        return kDataStopped;
    }
    if (sourceError.failed()) {
        message(namedSource() + ": " + sourceError.text);
        return kDataStopped;
    }
    noteReplacements(namedSource(), source, destination);
    if (const std::uint64_t quoted = destination.quotedValues())
        message("note: " + core::classicQuoteNote(quoted));
    if (!currentBatch()) progress.finish(delivered);  // a batch gives one summary of its own
    return kSuccess;
}

}  // namespace

int driveRun(core::RecordRun& run, core::LineReader& source, core::AppendWriter& destination) {
    using namespace std::chrono;
    std::uint64_t records = 0;
    bool finished = false;
    core::Error failure;
    // A run of a batch shows the batch's line, which outlives it.
    BatchProgress* batch = currentBatch();
    std::optional<Progress> own;
    Progress& progress = batch ? batch->line : own.emplace(destination.fd());
    while (!finished && !interrupted()) {
        const core::SliceOutcome outcome = core::runSlice(run, milliseconds(50));
        records += outcome.steps;
        finished = outcome.finished;
        failure = outcome.error;
        if (batch)
            progress.update(batch->records + records, batch->bytesDone + source.sourcePosition(),
                            batch->bytesTotal);
        else
            progress.update(records, source.sourcePosition(), source.sizeAtOpen());
    }
    if (batch) batch->records += records;
    progress.clear();  // before any message: the line is redrawn in place
    destination.close();
    source.close();
    // Less those whose bytes a stalled pipe did not take in full (given up a second after a stop).
    const std::uint64_t undelivered = destination.recordsEnded() - destination.recordsDelivered();
    const std::uint64_t delivered = records > undelivered ? records - undelivered : 0;
    return reportEnd(delivered, destination.recordCut(), failure, source.error(), source,
                     destination, progress);
}

int driveRun(const core::RunSettings& settings, core::LineReader& source,
             core::AppendWriter& destination, const core::BlockRunFactory& makeRun,
             std::uint64_t linesPerUnit) {
    if (!core::runsInBlocks(settings, destination)) {
        const std::unique_ptr<core::RecordRun> run = makeRun(source, destination);
        return driveRun(*run, source, destination);
    }
    core::ParallelRunPlan plan;
    plan.linesPerUnit = linesPerUnit;
    return driveInBlocks(settings, source, destination, makeRun, std::move(plan));
}

int driveInBlocks(const core::RunSettings& settings, core::LineReader& source,
                  core::AppendWriter& destination, const core::BlockRunFactory& makeRun,
                  core::ParallelRunPlan plan) {
    Progress progress(destination.fd());
    const std::uint64_t size = source.sizeAtOpen();
    plan.jobs = settings.jobs;
    const core::ParallelOutcome outcome = core::runInBlocks(
        source, destination, makeRun, plan, [&](std::uint64_t records, std::uint64_t position) {
            progress.update(records, position, size);
        });
    progress.clear();
    destination.close();
    source.close();
    return reportEnd(outcome.recordsDelivered, outcome.recordCut, outcome.failure,
                     outcome.sourceError, source, destination, progress);
}

}  // namespace quillex::cli
