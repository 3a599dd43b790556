// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BlockConversion.h"

#include <chrono>
#include <new>

#include "core/BlockText.h"

namespace quillex::core {
namespace {

// The method's run over bytes into output.bytes; encoder, when given, is the writer's.
// Returns the reader's bytes given back when the run needs them, or when keep says so.
std::vector<char> runBlock(std::vector<char>&& bytes, bool midSource,
                           const BlockRunFactory& makeRun, BlockOutput& output,
                           std::unique_ptr<OutputEncoder> encoder, bool keep) {
    const std::size_t size = bytes.size();
    output.steps = 0;  // a block converted again counts afresh
    LineReader reader;
    reader.attachBytes(std::move(bytes));
    // Output is seldom more than twice its block: one allocation, not a growth by copies.
    // A reused one that is nearly large enough is grown with room, not byte by byte.
    const std::size_t room = size * 2 + AppendWriter::kFlushThreshold;
    if (output.bytes.capacity() < room)
        output.bytes.reserve(room + 4 * AppendWriter::kFlushThreshold);

    AppendWriter writer;
    writer.attachMemory(output.bytes);
    if (encoder) writer.setEncoder(std::move(encoder));
    std::unique_ptr<RecordRun> run = makeRun(reader, writer);
    if (midSource) run->beginsMidSource();
    for (;;) {
        const SliceOutcome outcome = runSlice(*run, std::chrono::seconds(1));
        output.steps += outcome.steps;
        if (outcome.finished) {
            output.failure = outcome.error;
            break;
        }
    }
    writer.close();
    output.records = writer.recordsEnded();
    output.quotedValues = writer.quotedValues();
    // Every line of a block ends but the source's last: its line ends, for a failure after it.
    output.lineEnds = reader.linesRead();
    output.lines = run->linesRead();
    output.notes = run->takeNotes();
    if (writer.error().kind == ErrorKind::InvalidText) {
        output.records = writer.recordsDelivered();
        output.encodeFailure = writer.encoder()->error();
    }
    std::vector<char> given;
    if (const RecordStart* last = run->lastRecordStart()) {
        output.source = reader.takeAttachedBytes();
        if (last->openAtEnd && output.failure.ok()) output.open = *last;
    } else if (keep) {
        given = reader.takeAttachedBytes();
    }
    return given;
}

}  // namespace

// firstRecordAt: where the source's first record begins; a block that begins past it holds
// nothing of the source's start (a byte order mark).
void convertBlock(SourceBlock block, const BlockRunFactory& makeRun, const BlockTextPlan& text,
                  std::uint64_t firstRecordAt, BlockOutput& output) {
    try {
        output.sourceEnd = block.end;
        output.progressEnd = block.progressEnd;
        const bool midSource = block.end - block.bytes.size() > firstRecordAt;
        if (text.decoder) {
            DecodedBlock decoded =
                decodeBlock(*text.decoder, block.bytes, !midSource, text.linesPerUnit);
            output.decodeReplaced = decoded.replaced;
            output.decodeFailure = std::move(decoded.failed);
            output.lineEndsBeforeFailure = decoded.lineEndsBeforeFailure;
        }
        std::vector<char> given = runBlock(std::move(block.bytes), midSource, makeRun, output,
                                           nullptr, text.encoder != nullptr);
        if (!text.encoder || output.failure.failed()) return;
        const std::uint64_t unencodedSplit =
            output.open ? output.open->output : output.bytes.size();
        std::uint64_t split = unencodedSplit;
        if (encodeBlock(*text.encoder, output.bytes, split, output.replacedBeforeOpen,
                        output.replaced)) {
            if (output.open) output.open->output = split;
            // A note only says which side of the open record it is on.
            for (BlockNote& note : output.notes)
                note.output = note.output < unencodedSplit ? 0 : split;
            return;
        }
        // A character the set cannot hold: converted again through an encoder that stops at
        // its record, as one pass's does.
        std::vector<char> bytes = output.source.empty() ? std::move(given) : output.source;
        output.bytes.clear();
        output.open.reset();
        output.source = {};
        runBlock(std::move(bytes), midSource, makeRun, output, text.encoder->forBlock(), false);
        output.open.reset();
    } catch (const std::bad_alloc&) {
        output.failure = Error::of(ErrorKind::OutOfMemory);
    }
}

}  // namespace quillex::core
