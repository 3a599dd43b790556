// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BlockedRun.h"

#include <QMetaObject>

#include "core/QuotedValues.h"
#include "ui/RunMeter.h"

namespace quillex::ui {

// Runs a block conversion on its own thread and brings its progress and its end back to the event
// loop. start() keeps pointers to the caller's files and meter, which must outlive the run, and
// source_ doubles as the sign that a run is on. The thread's last call leads to finished(), which
// joins it and tells the window; end() then closes the files and makes the object ready for
// another start().
BlockedRun::BlockedRun(Progress progress, Finish finish)
    : progress_(std::move(progress)), finish_(std::move(finish)) {}

BlockedRun::~BlockedRun() {
    end();
}

void BlockedRun::start(core::LineReader& source, core::AppendWriter& destination,
                       core::BlockRunFactory makeRun, core::ParallelRunPlan plan, RunMeter* meter) {
    source_ = &source;
    destination_ = &destination;
    meter_ = meter;
    makeRun_ = std::move(makeRun);
    outcome_ = {};
    endingNote_.clear();
    // A new stop for each run, so that a request made to an earlier one does not end this one.
    stop_ = std::make_unique<core::RunStop>();
    plan.stop = stop_.get();
    // On the run's thread; read once the run has ended, as outcome_ is.
    plan.note = [this](const core::BlockNote& note, std::uint64_t) {
        if (note.endsRun && endingNote_.empty()) endingNote_ = note.text;
    };
    const std::uint64_t number = ++number_;
    meter_->start(source.sizeAtOpen());
    thread_ = std::thread([this, plan, number] {
        const auto post = [this, number](std::function<void()> call) {
            QMetaObject::invokeMethod(
                &context_,
                [this, number, call = std::move(call)] {
                    // Checked on the event loop when the call arrives: end() clears source_, and a
                    // later start() raises number_, so a call still queued from the old run does
                    // nothing.
                    if (number == number_ && running()) call();
                },
                Qt::QueuedConnection);
        };
        core::ParallelOutcome outcome =
            core::runInBlocks(*source_, *destination_, makeRun_, plan,
                              [&post, this](std::uint64_t records, std::uint64_t position) {
                                  post([this, records, position] {
                                      progress_(records);
                                      meter_->advance(position, records);
                                  });
                              });
        // Read by the event loop only after the call posted below, which orders it.
        outcome_ = std::move(outcome);
        post([this] { finished(); });
    });
}

void BlockedRun::finished() {
    // Posting this call was the thread's last step, so the join does not hold up the event loop
    // for long.
    if (thread_.joinable()) thread_.join();
    finish_(!outcome_.stopped);
}

void BlockedRun::requestStop() {
    if (stop_) stop_->request();
}

void BlockedRun::end() {
    // A second call, such as the one from the destructor, finds no run and does nothing.
    if (!running()) return;
    requestStop();
    // The thread uses both files, so it must be over before they are asked for their counts or
    // closed.
    if (thread_.joinable()) thread_.join();
    if (const std::uint64_t quoted = destination_->quotedValues())
        meter_->setNote(QString::fromStdString(core::classicQuoteNote(quoted)));
    source_->close();
    destination_->close();
    source_ = nullptr;
    destination_ = nullptr;
    makeRun_ = {};
}

}  // namespace quillex::ui
