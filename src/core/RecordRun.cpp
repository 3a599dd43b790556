#include "core/RecordRun.h"

#include <new>

namespace quillex::core {

SliceOutcome runSlice(RecordRun& run, std::chrono::nanoseconds budget) {
    using Clock = std::chrono::steady_clock;
    // Reading the clock costs about as much as converting a short record: look every few steps.
    constexpr std::uint64_t kStepsPerClockCheck = 32;
    const auto deadline = Clock::now() + budget;
    SliceOutcome outcome;
    try {
        for (;;) {
            const std::uint64_t done = run.steps(kStepsPerClockCheck);
            outcome.steps += done;
            if (done < kStepsPerClockCheck) {
                outcome.finished = true;
                return outcome;
            }
            if (Clock::now() >= deadline) return outcome;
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
