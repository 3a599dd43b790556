// A run driven to its end in slices, or in blocks on several processors, with the progress line,
// the stop signals and the report of how it ended.
#include <chrono>

#include "cli/Cli.h"
#include "cli/Progress.h"

namespace quillex::cli {
namespace {

// The records a stopped run delivered, and a record a stalled pipe took in part.
std::string stopCount(std::uint64_t delivered, bool recordCut) {
    std::string text = std::to_string(delivered) + " records written";
    if (recordCut) text += "; record " + std::to_string(delivered + 1) + " was cut short";
    return text;
}

// How the run ended, once both files are closed: a stop, the run's own failure, the
// destination's, the source's, or success.
int reportEnd(std::uint64_t delivered, bool recordCut, const core::Error& failure,
              const core::Error& sourceError, const core::AppendWriter& destination) {
    if (interrupted()) {
        message(std::string(stopReason()) + ": " + stopCount(delivered, recordCut));
        return stopExitCode();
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
    return kSuccess;
}

}  // namespace

int driveRun(core::RecordRun& run, core::LineReader& source, core::AppendWriter& destination) {
    using namespace std::chrono;
    std::uint64_t records = 0;
    bool finished = false;
    core::Error failure;
    {
        Progress progress;
        while (!finished && !interrupted()) {
            const core::SliceOutcome outcome = core::runSlice(run, milliseconds(50));
            records += outcome.steps;
            finished = outcome.finished;
            failure = outcome.error;
            progress.update(records, source.position(), source.sizeAtOpen());
        }
    }
    destination.close();
    source.close();
    // Less those whose bytes a stalled pipe did not take in full (given up a second after a stop).
    const std::uint64_t undelivered = destination.recordsEnded() - destination.recordsDelivered();
    const std::uint64_t delivered = records > undelivered ? records - undelivered : 0;
    return reportEnd(delivered, destination.recordCut(), failure, source.error(), destination);
}

int driveRun(const core::RunSettings& settings, core::LineReader& source,
             core::AppendWriter& destination, const core::BlockRunFactory& makeRun,
             std::uint64_t linesPerUnit) {
    if (settings.jobs <= 1) {
        const std::unique_ptr<core::RecordRun> run = makeRun(source, destination);
        return driveRun(*run, source, destination);
    }
    core::ParallelOutcome outcome;
    {
        Progress progress;
        const std::uint64_t size = source.sizeAtOpen();
        outcome = core::runInBlocks(source, destination, makeRun,
                                    {.jobs = settings.jobs, .linesPerUnit = linesPerUnit},
                                    [&](std::uint64_t records, std::uint64_t position) {
                                        progress.update(records, position, size);
                                    });
    }
    destination.close();
    source.close();
    return reportEnd(outcome.recordsDelivered, outcome.recordCut, outcome.failure,
                     outcome.sourceError, destination);
}

}  // namespace quillex::cli
