// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RecordRun.h"

#include <new>

namespace quillex::core {

SliceOutcome runSlice(RecordRun& run, std::chrono::nanoseconds budget) {
    using Clock = std::chrono::steady_clock;
    // Reading the clock costs about as much as converting a short record: look after a batch of
    // steps, and double the batch while one takes well under the budget, so that a run of very
    // cheap steps (a field each) reads it rarely and a slice still ends close to its budget.
    constexpr std::uint64_t kFirstBatch = 32;
    constexpr std::uint64_t kLargestBatch = 1024;
    auto last = Clock::now();
    const auto deadline = last + budget;
    std::uint64_t batch = kFirstBatch;
    SliceOutcome outcome;
    try {
        for (;;) {
            const std::uint64_t done = run.steps(batch);
            outcome.steps += done;
            if (done < batch) {
                outcome.finished = true;
                return outcome;
            }
            const auto now = Clock::now();
            if (now >= deadline) return outcome;
            if (batch < kLargestBatch && (now - last) * 64 < budget) batch *= 2;
            last = now;
        }
    } catch (const std::bad_alloc&) {
        // The steps of this batch before the failing one are not counted: the count is a lower
        // bound, and the records themselves are whole in the destination.
        outcome.finished = true;
        outcome.error = Error::of(ErrorKind::OutOfMemory);
        return outcome;
    }
}

}  // namespace quillex::core
