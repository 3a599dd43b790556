/*
 * Joins lines directly in the destination's buffer, remembering where the group began so that a
 * read failure can cut it back out.
 */
#include "convert/delimited/CombineRecords.h"

namespace quillex::convert {

bool CombineRecordsRun::step() {
    std::string_view line;
    if (!source_.next(line)) return false;
    core::OutBuffer& out = destination_.buffer();
    const std::size_t recordStart = out.size();
    out.append(line);
    // Starts at 1 because the first line is already in: with groupSize_ 3, lines a, b, c, d give
    // "a,b,c" and then "d".
    for (std::uint64_t i = 1; i < groupSize_; ++i) {
        if (!source_.next(line)) {
            if (source_.error().failed()) {
                out.truncate(recordStart);  // a group cut short by a failure is not written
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
