// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ParallelRun.h"

#include <malloc.h>
#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/BlockChoice.h"
#include "core/BlockConversion.h"
#include "core/BlockCutter.h"
#include "core/BlockText.h"
#include "core/Interrupt.h"

namespace quillex::core {
namespace {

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

// The blocks between the cutter, the workers and the thread that writes. Blocks are numbered
// as cut; the writer takes them back in that order. At most `held` blocks are cut and not yet
// written, which bounds memory.
class BlockPipeline {
  public:
    BlockPipeline(BlockCutter& cutter, const BlockRunFactory& makeRun, const BlockTextPlan& text,
                  std::uint64_t firstRecordAt, std::size_t held, const RunStop* stop)
        : cutter_(cutter),
          makeRun_(makeRun),
          text_(text),
          firstRecordAt_(firstRecordAt),
          held_(held),
          stop_(stop) {}

    // The thread that reads: cuts until the source is done, a stop, or quit().
    void cutAll() {
        while (cutOne(true)) {
        }
    }
    // Cuts blocks while there is room, without waiting; false once the cutter is done.
    bool cutWhileRoom() {
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (cutterDone_) return false;
                if (cut_ - written_ >= held_) return true;
            }
            if (!cutOne(false)) return false;
        }
    }
    void work() {
        for (;;) {
            std::uint64_t number = 0;
            SourceBlock block;
            {
                std::unique_lock lock(mutex_);
                workReady_.wait(lock, [&] { return quit_ || !work_.empty(); });
                if (quit_) return;
                number = work_.front().first;
                block = std::move(work_.front().second);
                work_.pop_front();
            }
            auto output = std::make_unique<BlockOutput>();
            output->bytes = takeSpare();
            convertBlock(std::move(block), makeRun_, text_, firstRecordAt_, *output);
            std::lock_guard lock(mutex_);
            done_.emplace(number, std::move(output));
            outputReady_.notify_all();
        }
    }
    // The next block's output in order; null when every block cut has been taken.
    std::unique_ptr<BlockOutput> nextOutput() {
        std::unique_lock lock(mutex_);
        outputReady_.wait(lock, [&] {
            return done_.count(written_) || (cutterDone_ && written_ == cut_) || quit_;
        });
        const auto found = done_.find(written_);
        if (found == done_.end()) return nullptr;
        std::unique_ptr<BlockOutput> output = std::move(found->second);
        done_.erase(found);
        ++written_;
        roomReady_.notify_all();
        return output;
    }
    // An output's memory, once written, for a later block: its pages are in place already.
    void giveBack(std::vector<char>&& bytes) {
        bytes.clear();
        std::lock_guard lock(mutex_);
        spare_.push_back(std::move(bytes));
    }
    bool stopped() {
        std::lock_guard lock(mutex_);
        return stopped_;
    }
    void quit() {
        std::lock_guard lock(mutex_);
        quit_ = true;
        workReady_.notify_all();
        outputReady_.notify_all();
        roomReady_.notify_all();
    }

  private:
    bool cutOne(bool waitForRoom) {
        {
            std::unique_lock lock(mutex_);
            if (waitForRoom)
                roomReady_.wait(lock, [&] { return quit_ || cut_ - written_ < held_; });
            if (quit_ || cutterDone_) return false;
        }
        SourceBlock block;
        // After a stop, the blocks cut so far are still converted and written; the run's own
        // stop is seen after its first block, which one pass writes before a stop too.
        const bool stopping = interruptRequested() || (stop_ && cut_ > 0 && stop_->requested());
        const bool got = !stopping && cutter_.next(block);
        std::lock_guard lock(mutex_);
        if (stopping || cutter_.interrupted()) stopped_ = true;
        if (!got) {
            cutterDone_ = true;
            outputReady_.notify_all();
            return false;
        }
        work_.emplace_back(cut_++, std::move(block));
        workReady_.notify_one();
        return true;
    }

    std::vector<char> takeSpare() {
        std::lock_guard lock(mutex_);
        if (spare_.empty()) return {};
        std::vector<char> bytes = std::move(spare_.back());
        spare_.pop_back();
        return bytes;
    }

    BlockCutter& cutter_;
    const BlockRunFactory& makeRun_;
    const BlockTextPlan& text_;
    const std::uint64_t firstRecordAt_;
    const std::size_t held_;
    const RunStop* stop_;
    std::mutex mutex_;
    std::condition_variable workReady_, outputReady_, roomReady_;
    std::deque<std::pair<std::uint64_t, SourceBlock>> work_;
    std::map<std::uint64_t, std::unique_ptr<BlockOutput>> done_;
    std::vector<std::vector<char>> spare_;
    std::uint64_t cut_ = 0;
    std::uint64_t written_ = 0;
    bool cutterDone_ = false;
    bool quit_ = false;
    bool stopped_ = false;
};

// The stop signals go to the thread that writes (and reads a source that may block), whose
// blocked calls they must end: the other threads are started with them blocked.
std::thread startQuietThread(std::function<void()> body) {
    sigset_t stops, saved;
    sigemptyset(&stops);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, signal);
    pthread_sigmask(SIG_BLOCK, &stops, &saved);
    std::thread thread(std::move(body));
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    return thread;
}

}  // namespace

ParallelOutcome runInBlocks(LineReader& source, AppendWriter& destination,
                            const BlockRunFactory& makeRun, const ParallelRunPlan& plan,
                            const ParallelProgress& progress) {
    ParallelOutcome outcome;
    keepBlockMemory();
    // A decoded source is cut on its text, read ahead through its decoder (which keeps to the
    // source's size itself).
    // A set whose line ends are bytes of their own is cut as bytes and decoded in the workers.
    SourceDecoder* const decoder = source.decoder();
    const bool decodedByWorkers = decoder && decoder->decodesInPieces() && source.position() == 0 &&
                                  source.buffered().empty();
    const bool decodedAhead = decoder && !decodedByWorkers;
    // Bytes a method read ahead (plan.leading) come first, then those the reader holds.
    std::string alreadyRead;
    if (!plan.leading.empty()) alreadyRead.append(plan.leading).append(source.buffered());
    BlockCutter cutter(source.descriptor(), decodedAhead ? 0 : source.sizeAtOpen(),
                       blockSizeFor(plan), plan.linesPerUnit,
                       plan.leading.empty() ? source.buffered() : std::string_view(alreadyRead));
    alreadyRead = {};
    cutter.setStop(plan.stop);
    std::optional<DecodedReads> reads;
    if (decodedAhead) {
        reads.emplace(*decoder, source.position() == 0 && source.buffered().empty());
        cutter.readThrough(&*reads);
    }
    // Each block encodes its own output; the destination passes it on, with the marks.
    std::unique_ptr<OutputEncoder> blockEncoder;
    if (OutputEncoder* encoder = destination.encoder(); encoder && encoder->converts()) {
        blockEncoder = encoder->forBlock();
        encoder->passEncodedText();
    }
    const BlockTextPlan text{.encoder = blockEncoder.get(),
                             .decoder = decodedByWorkers ? decoder : nullptr,
                             .linesPerUnit = plan.linesPerUnit};
    std::uint64_t lineEnds = 0;  // of the blocks taken
    Error decodeError;           // invalid text a worker met, placed
    const std::size_t jobs = plan.jobs ? plan.jobs : 1;
    // Two blocks a job: one converted while the next is read ahead or waits to be written.
    BlockPipeline pipeline(cutter, makeRun, text, plan.firstRecordAt, jobs + 2, plan.stop);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < jobs; ++i)
        threads.push_back(startQuietThread([&pipeline] { pipeline.work(); }));
    // A regular file is read ahead in a thread of its own (its reads cannot block); a pipe or a
    // terminal is read here, where a stop signal ends a blocked read.
    const bool readAhead = isRegularFile(source.descriptor());
    if (readAhead) threads.push_back(startQuietThread([&pipeline] { pipeline.cutAll(); }));

    // What the progress counts of a block, and of its records before the one it ended inside.
    const auto counted = [&plan](const BlockOutput& done) {
        return plan.countsSteps ? done.steps : done.records;
    };
    const auto countedBefore = [&plan](const RecordStart& open) {
        return plan.countsSteps ? open.steps : open.records;
    };
    std::vector<std::uint64_t> blockRecords;  // of each block given to the destination
    const auto deliver = [&](const BlockOutput& done, std::size_t from, std::size_t to,
                             std::uint64_t records, std::uint64_t quotedValues) {
        destination.countQuotedValues(quotedValues);
        // A block that wrote nothing is not one the destination counts.
        if (to - from >= 2) {
            destination.writeWholeRecords(std::string_view(done.bytes.data() + from, to - from));
            blockRecords.push_back(records);
        }
        outcome.records += records;
        if (progress) progress(outcome.records, done.progressEnd);
    };
    // Characters the blocks' encoders replaced, of the output written: the run's note counts
    // them with the destination's.
    const auto countReplaced = [&](std::uint64_t n) {
        if (n) destination.encoder()->countReplaced(n);
    };
    // Notes of the records whose output starts in [from, below), lines counted after linesBefore.
    const auto showNotes = [&](const BlockOutput& done, std::uint64_t from, std::uint64_t below,
                               std::uint64_t linesBefore) {
        for (const BlockNote& note : done.notes) {
            if (note.output < from || note.output >= below) continue;
            if (plan.note) plan.note(note, linesBefore + note.line);
            outcome.endedByNote = outcome.endedByNote || note.endsRun;
        }
    };
    constexpr std::uint64_t kAll = ~std::uint64_t{0};
    std::uint64_t linesBefore = 0;      // source lines before the block being written
    std::uint64_t openLinesBefore = 0;  // before the block that ended inside a record
    // The record the last block ended inside, from its start, and that block's output, whose
    // rows from that record on are written only if no block follows (the source ended there).
    std::vector<char> openRecord;
    std::unique_ptr<BlockOutput> openOutput;
    for (;;) {
        if (!readAhead) pipeline.cutWhileRoom();
        std::unique_ptr<BlockOutput> done = pipeline.nextOutput();
        if (!done) break;
        const std::uint64_t lineEndsBefore = lineEnds;
        lineEnds += done->lineEnds;
        if (decoder) decoder->countReplaced(done->decodeReplaced);
        if (openOutput) {
            // The block began inside a record: converted again from the record's start.
            openRecord.insert(openRecord.end(), done->source.begin(), done->source.end());
            SourceBlock joined{.bytes = std::move(openRecord), .end = done->sourceEnd};
            openRecord = {};
            pipeline.giveBack(std::move(done->bytes));
            pipeline.giveBack(std::move(openOutput->bytes));
            openOutput.reset();
            joined.progressEnd = done->progressEnd;
            auto again = std::make_unique<BlockOutput>();
            convertBlock(std::move(joined), makeRun, {.encoder = text.encoder}, plan.firstRecordAt,
                         *again);
            again->decodeFailure = std::move(done->decodeFailure);
            again->lineEndsBeforeFailure = done->lineEndsBeforeFailure;
            done = std::move(again);
        }
        if (done->decodeFailure) {
            // The lines before invalid text are written; a record it cuts short is not.
            const bool open = done->open.has_value();
            deliver(*done, 0, open ? std::size_t(done->open->output) : done->bytes.size(),
                    open ? done->open->records : done->records,
                    open ? done->open->quotedValues : done->quotedValues);
            decodeError =
                done->decodeFailure->placeError(lineEndsBefore + done->lineEndsBeforeFailure);
            break;
        }
        if (done->open) {
            const RecordStart& open = *done->open;
            openRecord.assign(done->source.begin() + std::ptrdiff_t(open.source),
                              done->source.end());
            deliver(*done, 0, std::size_t(open.output), countedBefore(open), open.quotedValues);
            showNotes(*done, 0, open.output, linesBefore);
            openLinesBefore = linesBefore;
            linesBefore += open.lines;
            countReplaced(done->replacedBeforeOpen);
            done->source = {};
            openOutput = std::move(done);
            if (destination.error().failed()) break;
            continue;
        }
        const std::uint64_t recordsBefore = outcome.records;
        deliver(*done, 0, done->bytes.size(), counted(*done), done->quotedValues);
        showNotes(*done, 0, kAll, linesBefore);
        linesBefore += done->lines;
        pipeline.giveBack(std::move(done->bytes));
        countReplaced(done->replaced);
        if (done->encodeFailure.failed()) {
            // Numbered among all the records, as one pass's writer numbers it.
            destination.failWith({ErrorKind::InvalidText,
                                  "record " + std::to_string(recordsBefore + done->records + 1) +
                                      ": " + done->encodeFailure.text});
            break;
        }
        if (done->failure.failed()) outcome.failure = done->failure;
        // A failure: nothing more is written.
        if (done->failure.failed() || destination.error().failed() || outcome.endedByNote) break;
    }
    pipeline.quit();
    for (std::thread& thread : threads) thread.join();
    // The source ended inside a record: closed there, as one pass closes it. Not after a stop
    // or a read failure, which one pass ends before the record.
    outcome.stopped = pipeline.stopped();
    if (openOutput && !outcome.stopped && cutter.error().ok() && decodeError.ok() &&
        destination.error().ok()) {
        const RecordStart& open = *openOutput->open;
        deliver(*openOutput, std::size_t(open.output), openOutput->bytes.size(),
                counted(*openOutput) - countedBefore(open),
                openOutput->quotedValues - open.quotedValues);
        showNotes(*openOutput, open.output, kAll, openLinesBefore);
        countReplaced(openOutput->replaced - openOutput->replacedBeforeOpen);
    }
    destination.flush();
    outcome.sourceError = decodeError.failed() ? decodeError : cutter.error();
    // Invalid text: its line follows the line ends of all the text before it.
    if (decoder && decoder->stopped())
        outcome.sourceError = decoder->placeError(lineEnds + cutter.lineEndsDropped());
    // The destination counts blocks; the records of those it took whole.
    const std::uint64_t blocksTaken = destination.recordsDelivered();
    for (std::uint64_t i = 0; i < blocksTaken && i < blockRecords.size(); ++i)
        outcome.recordsDelivered += blockRecords[i];
    outcome.recordCut = destination.recordCut();
    return outcome;
}

}  // namespace quillex::core
