// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One block of a run on many processors converted by the method's own run into memory: its
// output, where its last record began when it ended inside one, its notes, and its character
// sets' part (decoded here, encoded into the destination's set).
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/BlockCutter.h"
#include "core/Error.h"
#include "core/OutputEncoder.h"
#include "core/ParallelRun.h"
#include "core/RecordRun.h"
#include "core/SourceDecoder.h"

namespace quillex::core {

struct BlockOutput {
    std::vector<char> bytes;  // whole records
    std::uint64_t records = 0;
    std::uint64_t steps = 0;         // the run's steps, where the plan counts those instead
    std::uint64_t quotedValues = 0;  // for the classic dialect's note, as one pass counts them
    std::uint64_t sourceEnd = 0;
    std::uint64_t progressEnd = 0;
    Error failure;
    // For a run whose records may go on past a line end: the block's bytes, and the record
    // the block ended inside, if it did.
    std::vector<char> source;
    std::optional<RecordStart> open;
    std::uint64_t lines = 0;  // source lines the run read, for the lines its notes name
    std::vector<BlockNote> notes;
    // Of a decoded or encoded run: the block's line ends (where invalid text after it is), the
    // characters its encoder replaced, and what stopped it at the record after `records`.
    std::uint64_t lineEnds = 0;
    std::uint64_t replaced = 0;
    std::uint64_t replacedBeforeOpen = 0;  // of those, before the open record
    Error encodeFailure;
    // A block decoded here: the characters its decoder replaced, or the decoder that met
    // invalid text and the line ends of the block's text before it.
    std::uint64_t decodeReplaced = 0;
    std::unique_ptr<SourceDecoder> decodeFailure;
    std::uint64_t lineEndsBeforeFailure = 0;
};

// The character sets' part in each block's conversion.
struct BlockTextPlan {
    const OutputEncoder* encoder = nullptr;  // the destination's, when it converts
    const SourceDecoder* decoder = nullptr;  // the source's, when its blocks are decoded here
    std::uint64_t linesPerUnit = 1;
};

// firstRecordAt: where the source's first record begins; a block that begins past it holds
// nothing of the source's start (a byte order mark).
void convertBlock(SourceBlock block, const BlockRunFactory& makeRun, const BlockTextPlan& text,
                  std::uint64_t firstRecordAt, BlockOutput& output);

}  // namespace quillex::core
