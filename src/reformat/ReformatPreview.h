#pragma once
// The reformat run as a preview makes it: the same run, with its mid-run questions and
// messages answered without asking (no stop is ever requested; messages are kept), and the
// message that ended it readable from the run.
#include <memory>
#include <string>
#include <vector>

#include "core/RecordRun.h"
#include "reformat/ReformatRun.h"

namespace quillex::reformat {

std::unique_ptr<core::RecordRun> makeReformatPreviewRun(std::vector<LayoutRow> snapshot,
                                                        core::LineReader& source,
                                                        core::AppendWriter& destination);
// What ended a run made by makeReformatPreviewRun early (its standard text, or the message
// of a value that is not numeric); empty when it ran to the end.
std::string reformatPreviewFault(const core::RecordRun& run);
// The first message such a run showed and went on after ("record 2: Error in ..."), or empty.
std::string reformatPreviewNote(const core::RecordRun& run);

}  // namespace quillex::reformat
