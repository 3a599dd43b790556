// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reformat run as a preview makes it: the same run, with its mid-run questions and
// messages answered without asking (no stop is ever requested; messages are kept), and the
// message that ended it readable from the run.
#include <memory>
#include <string>

#include "core/RecordRun.h"
#include "reformat/ReformatRun.h"

namespace quillex::reformat {

// The layout is given row by row, as ReformatRun takes it from a grid too large to copy; the
// dialect and the unit are the run's own.
std::unique_ptr<core::RecordRun> makeReformatPreviewRun(
    std::size_t rowCount, const ReformatRun::SnapshotRows& rowAt, core::LineReader& source,
    core::AppendWriter& destination, core::CommaDialect dialect, core::ColumnUnit unit);
// What ended a run made by makeReformatPreviewRun early (its standard text, or the message
// of a value that is not numeric); empty when it ran to the end.
std::string reformatPreviewFault(const core::RecordRun& run);
// The first message such a run showed and went on after ("record 2: Error in ..."), or empty.
std::string reformatPreviewNote(const core::RecordRun& run);

}  // namespace quillex::reformat
