#include "core/ParallelRun.h"

#include <malloc.h>
#include <pthread.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <new>
#include <thread>
#include <vector>

#include "core/BlockCutter.h"
#include "core/Interrupt.h"

namespace quillex::core {
namespace {

struct BlockOutput {
    std::vector<char> bytes;  // whole records
    std::uint64_t records = 0;
    std::uint64_t quotedValues = 0;  // for the classic dialect's note, as one pass counts them
    Error failure;
};

struct InFlight {
    std::unique_ptr<BlockOutput> output;
    std::thread worker;
    std::uint64_t sourceEnd = 0;
};

void convertBlock(SourceBlock block, const BlockRunFactory& makeRun, BlockOutput& output) {
    try {
        const std::size_t size = block.bytes.size();
        LineReader reader;
        reader.attachBytes(std::move(block.bytes));
        // Output is seldom more than twice its block: one allocation, not a growth by copies.
        output.bytes.reserve(size * 2 + AppendWriter::kFlushThreshold);

        AppendWriter writer;
        writer.attachMemory(output.bytes);
        std::unique_ptr<RecordRun> run = makeRun(reader, writer);
        for (;;) {
            const SliceOutcome outcome = runSlice(*run, std::chrono::seconds(1));
            if (outcome.finished) {
                output.failure = outcome.error;
                break;
            }
        }
        writer.close();
        output.records = writer.recordsEnded();
        output.quotedValues = writer.quotedValues();
    } catch (const std::bad_alloc&) {
        output.failure = Error::of(ErrorKind::OutOfMemory);
    }
}

// The stop signals go to the thread that reads and writes, whose blocked calls they must end:
// the workers are started with them blocked.
std::thread startWorker(SourceBlock block, const BlockRunFactory& makeRun, BlockOutput& output) {
    sigset_t stops, saved;
    sigemptyset(&stops);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, signal);
    pthread_sigmask(SIG_BLOCK, &stops, &saved);
    std::thread worker(convertBlock, std::move(block), std::cref(makeRun), std::ref(output));
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    return worker;
}

// Blocks are large, so the allocator would map each afresh and unmap it when freed: every page
// of every block would fault in again. Kept in the heap instead, the next block reuses them.
void keepBlockMemory() {
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
        return true;
    }();
    (void)kept;
}

std::size_t blockSizeFor(const ParallelRunPlan& plan) {
    if (plan.blockSize) return plan.blockSize;
    // Small blocks let tests cut a small source in many places.
    if (const char* given = std::getenv("QUILLEX_JOB_BLOCK")) {
        const long long bytes = std::atoll(given);
        if (bytes > 0) return std::size_t(bytes);
    }
    return kDefaultBlockSize;
}

// The block's records go to the destination as one: every record ends in CR LF, so the block
// is its bytes without the last CR LF, ended once.
void writeBlock(const BlockOutput& output, AppendWriter& destination) {
    destination.countQuotedValues(output.quotedValues);
    const std::size_t size = output.bytes.size();
    if (size < 2) return;
    destination.buffer().append(std::string_view(output.bytes.data(), size - 2));
    destination.endRecord();
}

}  // namespace

ParallelOutcome runInBlocks(LineReader& source, AppendWriter& destination,
                            const BlockRunFactory& makeRun, const ParallelRunPlan& plan,
                            const ParallelProgress& progress) {
    ParallelOutcome outcome;
    keepBlockMemory();
    BlockCutter cutter(source.descriptor(), source.sizeAtOpen(), blockSizeFor(plan),
                       plan.linesPerUnit, source.buffered());
    const std::size_t jobs = plan.jobs ? plan.jobs : 1;
    std::deque<InFlight> flight;
    std::vector<std::uint64_t> blockRecords;  // of each block given to the destination
    bool more = true;
    bool ended = false;  // a failure: nothing more is written
    while (true) {
        while (more && !ended && flight.size() < jobs && !interruptRequested()) {
            SourceBlock block;
            if (!cutter.next(block)) {
                more = false;
                break;
            }
            InFlight next{std::make_unique<BlockOutput>(), {}, block.end};
            next.worker = startWorker(std::move(block), makeRun, *next.output);
            flight.push_back(std::move(next));
        }
        if (flight.empty()) break;
        InFlight done = std::move(flight.front());
        flight.pop_front();
        done.worker.join();
        if (ended) continue;
        writeBlock(*done.output, destination);
        blockRecords.push_back(done.output->records);
        outcome.records += done.output->records;
        if (progress) progress(outcome.records, done.sourceEnd);
        if (done.output->failure.failed()) {
            outcome.failure = done.output->failure;
            ended = true;
        }
        if (destination.error().failed()) ended = true;
    }
    destination.flush();
    outcome.sourceError = cutter.error();
    // The destination counts blocks; the records of those it took whole.
    const std::uint64_t blocksTaken = destination.recordsDelivered();
    for (std::uint64_t i = 0; i < blocksTaken && i < blockRecords.size(); ++i)
        outcome.recordsDelivered += blockRecords[i];
    outcome.recordCut = destination.recordCut();
    return outcome;
}

}  // namespace quillex::core
