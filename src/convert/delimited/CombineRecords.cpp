// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/delimited/CombineRecords.h"

#include "core/Interrupt.h"

namespace quillex::convert {

CombineRecordsRun::CombineRecordsRun(core::LineReader& source, core::AppendWriter& destination,
                                     std::uint64_t groupSize)
    : source_(source), destination_(destination), groupSize_(groupSize) {
    // A stop waits for the group it comes in: a regular file gives the rest of it at once.
    source_.setReadOnAfterStop(true);
}

CombineRecordsRun::~CombineRecordsRun() {
    source_.setReadOnAfterStop(false);
}

bool CombineRecordsRun::step() {
    // A stop comes between groups: the lines of the next group stay unread.
    if (core::interruptRequested()) return false;
    std::string_view line;
    if (!source_.next(line)) return false;
    core::OutBuffer& out = destination_.buffer();
    const std::size_t recordStart = out.size();
    out.append(line);
    for (std::uint64_t i = 1; i < groupSize_; ++i) {
        if (!source_.next(line)) {
            // A group cut short by a failure, or by a stop while a pipe held back its lines, is
            // not written: only the true end of the source makes a short last group.
            if (source_.error().failed() || source_.interrupted()) {
                out.truncate(recordStart);
                return false;
            }
            break;
        }
        out.push_back(',');
        out.append(line);
    }
    destination_.endRecord();
    return destination_.error().ok();
}

}  // namespace quillex::convert
