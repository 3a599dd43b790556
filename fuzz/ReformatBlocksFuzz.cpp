// SPDX-License-Identifier: GPL-3.0-or-later
// The reformat run over a fuzzed source converted in blocks on several threads, cut at line
// ends into tiny blocks so that quoted fields run over many block edges, with the first record
// read once for the grid as the command line reads it: the bytes, the record count, the
// quoted-value count and the messages with their source lines (the one that ends the run last)
// are those of one run over the whole source.
//
// Input: a flags byte (bit 0: standard dialect), the block size, the job count, the layout
// file, the part marker, then the source bytes.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "core/AppendWriter.h"
#include "core/LineReader.h"
#include "core/ParallelRun.h"
#include "reformat/AscLayoutFile.h"
#include "reformat/CommaRecordReader.h"
#include "reformat/LayoutGrid.h"
#include "reformat/ReformatBlockRun.h"
#include "reformat/ReformatRun.h"

namespace {

using namespace quillex;

using Message = std::pair<std::uint64_t, std::string>;  // source line, text

struct Written {
    std::vector<char> bytes;
    std::uint64_t records = 0;
    std::uint64_t quotedValues = 0;
    std::vector<Message> messages;
};

// The grid as the command line opens it: the first record sampled, the layout over it.
struct Opened {
    core::LineReader source;
    reformat::SampledShape sample;
    std::unique_ptr<reformat::OpenedGrid> grid;
};

bool open(const fuzz::MemoryFile& file, std::string_view layout, core::CommaDialect dialect,
          Opened& opened) {
    QUILLEX_FUZZ_CHECK(opened.source.open(file.path()).ok());
    if (!(opened.source.atEnd() && opened.source.error().ok()) &&
        reformat::sampleFirstRecordShape(opened.source, opened.sample, dialect).failed())
        return false;
    opened.grid = std::make_unique<reformat::OpenedGrid>(opened.sample.fieldCount,
                                                         std::move(opened.sample.tabbedValues));
    opened.grid->applyLayout(reformat::parseLayout(layout));
    return true;
}

struct Shown final : reformat::RunCallbacks {
    const reformat::ReformatRun* run = nullptr;
    std::vector<Message>* messages = nullptr;
    bool confirmAbort() override { return true; }
    void showMessage(const std::string& text) override {
        messages->emplace_back(run->recordLine(), text);
    }
};

Written onePass(Opened& opened, core::CommaDialect dialect) {
    Written written;
    core::AppendWriter writer;
    writer.attachMemory(written.bytes);
    Shown shown;
    shown.messages = &written.messages;
    reformat::ReformatRun run(opened.grid->snapshot(), opened.source, writer, shown, dialect);
    shown.run = &run;
    run.replayFirst(std::move(opened.sample.lines));
    while (run.steps(1024) == 1024) {
    }
    if (run.outcome() == reformat::ReformatRun::Outcome::Failed)
        written.messages.emplace_back(run.recordLine(), run.error().text);
    writer.close();
    written.records = writer.recordsEnded();
    written.quotedValues = writer.quotedValues();
    return written;
}

Written inBlocks(Opened& opened, core::CommaDialect dialect, std::size_t blockSize, unsigned jobs,
                 std::uint64_t firstRecordAt) {
    Written written;
    core::AppendWriter writer;
    writer.attachMemory(written.bytes);
    const reformat::GridSnapshot snapshot = opened.grid->snapshot();
    std::vector<Message> failed;  // shown last, as the command line shows it
    core::ParallelRunPlan plan{.jobs = jobs, .blockSize = blockSize};
    plan.leading = opened.sample.lines.bytes();
    plan.firstRecordAt = firstRecordAt;
    plan.note = [&](const core::BlockNote& note, std::uint64_t line) {
        (note.kind == reformat::kFailedNote ? failed : written.messages)
            .emplace_back(line, note.text);
    };
    const core::ParallelOutcome outcome = core::runInBlocks(
        opened.source, writer,
        [&](core::LineReader& from, core::AppendWriter& to) {
            return std::make_unique<reformat::ReformatBlockRun>(snapshot, from, to, dialect,
                                                                core::ColumnUnit::Bytes);
        },
        plan);
    QUILLEX_FUZZ_CHECK(outcome.failure.ok() && outcome.sourceError.ok());
    QUILLEX_FUZZ_CHECK(failed.size() <= 1);
    QUILLEX_FUZZ_CHECK(outcome.endedByNote || failed.empty());
    written.messages.insert(written.messages.end(), failed.begin(), failed.end());
    writer.close();
    written.records = outcome.records;
    written.quotedValues = writer.quotedValues();
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const core::CommaDialect dialect =
        data[0] & 1 ? core::CommaDialect::Standard : core::CommaDialect::Classic;
    const std::size_t blockSize = 1 + data[1] % 64;
    const unsigned jobs = 1 + data[2] % 4;
    const auto [layout, source] = fuzz::splitParts(fuzz::bytesOf(data + 3, size - 3));
    static fuzz::MemoryFile file;  // kept from input to input: a new one costs more than a run
    file.assign(source);
    Opened forOne, forMany;
    if (!open(file, layout, dialect, forOne)) return 0;  // a first record that never ends
    QUILLEX_FUZZ_CHECK(open(file, layout, dialect, forMany));
    const Written one = onePass(forOne, dialect);
    // Where the run splits its first record: the command line takes one job when the bytes it
    // read hold none; here the whole source is at hand.
    const std::uint64_t firstRecordAt = reformat::firstRecordStart(source).value_or(0);
    const Written many = inBlocks(forMany, dialect, blockSize, jobs, firstRecordAt);
    QUILLEX_FUZZ_CHECK(many.bytes == one.bytes);
    QUILLEX_FUZZ_CHECK(many.records == one.records);
    QUILLEX_FUZZ_CHECK(many.quotedValues == one.quotedValues);
    QUILLEX_FUZZ_CHECK(many.messages == one.messages);
    return 0;
}
