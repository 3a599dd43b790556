// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A preview: the first records of a sample converted by a method's own run, written to memory.
// The run is the one Execute makes, over a LineReader on the sample and an AppendWriter on a
// memory file, so the bytes are those the real run writes first. A record that reaches the
// end of a sample cut from a longer source is not shown: its end lies beyond what was read.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/AppendWriter.h"
#include "core/Error.h"
#include "core/LineReader.h"
#include "core/RecordRun.h"
#include "core/SourceSample.h"

namespace quillex::core {

using RunMaker = std::function<std::unique_ptr<RecordRun>(LineReader&, AppendWriter&)>;
// The message a run stopped with in its records (empty when it did not stop early).
using RunFault = std::function<std::string(const RecordRun&)>;

struct PreviewResult {
    enum class End {
        Limit,      // as many records as asked for
        SourceEnd,  // the sample (and so the source) ended
        Cut,        // record `records + 1` runs past the end of the sample
        Stopped,    // the run stopped at record `records` with `message`
        Failed,     // the memory files failed (`message`)
    };
    std::string output;          // the bytes the run wrote for the records shown
    std::uint64_t records = 0;   // units read (records, for most methods)
    std::uint64_t consumed = 0;  // bytes of the sample those records took
    End end = End::SourceEnd;
    std::string message;
    std::string note;  // what the run said on the way and went on after (RunNote)
};

// A message a run showed on its way and went on after, with its record (empty when none).
using RunNote = RunFault;

inline constexpr std::uint64_t kPreviewRecords = 20;

PreviewResult runPreview(const SourceSample& sample, const RunMaker& makeRun,
                         const RunFault& faultOf = {}, const RunNote& noteOf = {},
                         std::uint64_t maxRecords = kPreviewRecords);

}  // namespace quillex::core
