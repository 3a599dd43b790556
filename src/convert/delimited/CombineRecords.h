// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Joins every N consecutive lines of the source into one record, separated by single commas,
// with nothing added or removed; a last, shorter group is written as it is. The first read or
// write failure ends the run at once: the group being combined is then not written. A stop
// (Ctrl+C, SIGTERM) ends it after the group being combined, which is written whole; a group a
// stalled pipe cannot complete is not written.
#include <cstdint>

#include "core/AppendWriter.h"
#include "core/LineReader.h"
#include "core/OpenOrder.h"
#include "core/RecordRun.h"

namespace quillex::convert {

// Combining opens (and so creates) its destination before its source.
inline constexpr core::OpenOrder kCombineRecordsOpenOrder = core::OpenOrder::DestinationFirst;

class CombineRecordsRun final : public core::RecordRun {
  public:
    // groupSize must be at least 1.
    CombineRecordsRun(core::LineReader& source, core::AppendWriter& destination,
                      std::uint64_t groupSize);
    ~CombineRecordsRun() override;
    CombineRecordsRun(const CombineRecordsRun&) = delete;
    CombineRecordsRun& operator=(const CombineRecordsRun&) = delete;

    // Combines and writes one group; false at the end of the source or after a failure.
    bool step() override;
    // Whole groups already read go through one pass over their bytes; the rest through step().
    std::uint64_t steps(std::uint64_t max) override;

  private:
    core::LineReader& source_;
    core::AppendWriter& destination_;
    std::uint64_t groupSize_;
};

}  // namespace quillex::convert
