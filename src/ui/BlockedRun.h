// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's run cut into blocks converted on several processors (core::runInBlocks), driven
// from a thread of its own so that the event loop never waits for it: its progress and its end
// are posted to the event loop, Stop is this run's own stop, and ending it (Close, quitting)
// stops it and waits for the blocks already cut, which are whole records.
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/AppendWriter.h"
#include "core/LineReader.h"
#include "core/ParallelRun.h"
#include "core/RunStop.h"

namespace quillex::ui {

class RunMeter;

class BlockedRun {
  public:
    // After each block written, on the event loop: the records written so far.
    using Progress = std::function<void(std::uint64_t records)>;
    // The run ended: completed is false when a stop ended it early. The window calls end().
    using Finish = std::function<void(bool completed)>;

    BlockedRun(Progress progress, Finish finish);
    ~BlockedRun();  // as end()
    BlockedRun(const BlockedRun&) = delete;
    BlockedRun& operator=(const BlockedRun&) = delete;

    // The files are open; makeRun is called from other threads, so it reads nothing that
    // changes. The meter starts at the size of the source.
    void start(core::LineReader& source, core::AppendWriter& destination,
               core::BlockRunFactory makeRun, core::ParallelRunPlan plan, RunMeter* meter);
    void requestStop();
    // Stops the run if it still goes, waits for its thread, closes (and flushes) the files.
    void end();

    bool running() const { return source_ != nullptr; }
    // How the last run ended, once its Finish came.
    const core::ParallelOutcome& outcome() const { return outcome_; }
    // The text of the note on the record that ended the last run (a fault in its data), or "".
    const std::string& endingNote() const { return endingNote_; }

  private:
    void finished();

    Progress progress_;
    Finish finish_;
    QObject context_;  // the posted calls go to the event loop through it
    std::thread thread_;
    std::unique_ptr<core::RunStop> stop_;
    core::BlockRunFactory makeRun_;
    core::LineReader* source_ = nullptr;
    core::AppendWriter* destination_ = nullptr;
    RunMeter* meter_ = nullptr;
    core::ParallelOutcome outcome_;
    std::string endingNote_;
    std::uint64_t number_ = 0;  // of the current run: calls posted by an ended one are dropped
};

}  // namespace quillex::ui
