// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's run driven to its end from the event loop: the slices (SlicePump), the files
// flushed after each so that a file viewed meanwhile shows what was written, the run's meter
// for the status bar, the busy pointer, and the closing of the files when it ends. The window
// keeps its run and files, and says what a slice means to it and how the run ends.
#include <chrono>
#include <cstdint>
#include <functional>

#include "core/AppendWriter.h"
#include "core/Error.h"
#include "core/LineReader.h"
#include "core/RecordRun.h"
#include "ui/SlicePump.h"

namespace quillex::ui {

class RunMeter;

class SlicedRun {
  public:
    struct Slice {
        core::SliceOutcome outcome;
        // The records this slice got out to the destination: after a failed write only those
        // the writer delivered.
        std::uint64_t recordsWritten = 0;
    };
    // The window's part of each slice (its counter, its progress bar): the units the meter
    // shows so far.
    using AfterSlice = std::function<std::uint64_t(const Slice&)>;
    // Asked after a slice that did not finish the run: true ends it now (Stop).
    using StopDue = std::function<bool()>;
    // The run ended: completed is false after a stop. The window calls end() from here.
    using Finish = std::function<void(bool completed)>;

    SlicedRun(AfterSlice afterSlice, Finish finish, StopDue stopDue = {});
    SlicedRun(const SlicedRun&) = delete;
    SlicedRun& operator=(const SlicedRun&) = delete;

    // How long each slice converts (SlicePump::kOneBatch: a batch, for tests).
    void setBudget(std::chrono::nanoseconds budget) { pump_.setBudget(budget); }

    // The busy pointer, on at most once: a window may show it while it opens the files.
    void showBusy();
    void hideBusy();

    // From the first slice on, after the events already waiting; the meter starts at the size
    // of the source.
    void start(core::RecordRun& run, core::LineReader& source, core::AppendWriter& destination,
               RunMeter* meter);
    // No more slices; the files are closed (and flushed) and the busy pointer goes.
    void end();

    bool running() const { return run_ != nullptr; }
    // The run itself could not go on (out of memory); none otherwise.
    const core::Error& failure() const { return failure_; }

  private:
    bool slice(std::chrono::nanoseconds budget);  // true: another slice is due

    AfterSlice afterSlice_;
    Finish finish_;
    StopDue stopDue_;
    core::RecordRun* run_ = nullptr;
    core::LineReader* source_ = nullptr;
    core::AppendWriter* destination_ = nullptr;
    RunMeter* meter_ = nullptr;
    core::Error failure_;
    bool busy_ = false;
    SlicePump pump_{[this](std::chrono::nanoseconds budget) { return slice(budget); }};
};

}  // namespace quillex::ui
