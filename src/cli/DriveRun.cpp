// A run driven to its end in slices, with the progress line, the stop signals and the report
// of how it ended.
#include <chrono>
#include <optional>

#include "cli/Batch.h"
#include "cli/Cli.h"
#include "cli/Progress.h"
#include "cli/TextEncodingCli.h"

namespace quillex::cli {
namespace {

// The records a stopped run delivered: those converted, less those whose bytes a stalled pipe
// did not take in full (given up a second after the stop); a record it took in part is named.
std::string stopCount(std::uint64_t records, const core::AppendWriter& destination) {
    const std::uint64_t undelivered = destination.recordsEnded() - destination.recordsDelivered();
    const std::uint64_t delivered = records > undelivered ? records - undelivered : 0;
    std::string text = std::to_string(delivered) + " records written";
    if (destination.recordCut())
        text += "; record " + std::to_string(delivered + 1) + " was cut short";
    return text;
}

}  // namespace

int driveRun(core::RecordRun& run, core::LineReader& source, core::AppendWriter& destination) {
    using namespace std::chrono;
    std::uint64_t records = 0;
    bool finished = false;
    core::Error failure;
    {
        // A run of a batch shows the batch's line, which outlives it.
        BatchProgress* batch = currentBatch();
        std::optional<Progress> own;
        Progress& progress = batch ? batch->line : own.emplace();
        while (!finished && !interrupted()) {
            const core::SliceOutcome outcome = core::runSlice(run, milliseconds(50));
            records += outcome.steps;
            finished = outcome.finished;
            failure = outcome.error;
            if (batch)
                progress.update(batch->records + records, batch->bytesDone + source.position(),
                                batch->bytesTotal);
            else
                progress.update(records, source.position(), source.sizeAtOpen());
        }
        if (batch) batch->records += records;
    }
    destination.close();
    source.close();
    if (interrupted()) {
        message(std::string(stopReason()) + ": " + stopCount(records, destination));
        return stopExitCode();
    }
    // Text not valid in its set, or a record cut short: the records before it are kept.
    for (const auto& [error, name] : {std::pair{&source.error(), namedSource()},
                                      std::pair{&destination.error(), namedDestination()}}) {
        if (failure.ok() && error->kind == core::ErrorKind::InvalidText) {
            message(name + ": " + error->text);
            return destination.recordsDelivered() > 0 ? kDataStopped : kUsage;
        }
    }
    // A record of the source too big for memory: the run's own allocation failed, or the reader
    // gave up on a line it could not hold.
    if (failure.failed() || source.error().kind == core::ErrorKind::OutOfMemory) {
        message(namedSource() + ": " + (failure.failed() ? failure : source.error()).text);
        return destination.bytesWritten() > 0 ? kDataStopped : kUsage;
    }
    if (const core::Error& error = destination.error(); error.failed()) {
        message(namedDestination() + ": " + error.text);
        return kDataStopped;
    }
    if (const core::Error& error = source.error(); error.failed()) {
        message(namedSource() + ": " + error.text);
        return kDataStopped;
    }
    noteReplacements(namedSource(), source, destination);
    return kSuccess;
}

}  // namespace quillex::cli
