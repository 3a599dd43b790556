// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SlicedRun.h"

#include <algorithm>

#include "core/QuotedValues.h"
#include "ui/RunMeter.h"
#include "ui/Services.h"

namespace quillex::ui {

// Carries a run from start() through repeated slices to end(). start() keeps plain pointers to the
// run, the files and the meter, so all of them must outlive the run. slice() converts, flushes,
// lets the window do its part and moves the meter, then calls finish_ or asks for another turn.
// run_ doubles as the running flag: end() clears it, and slice() tests it again after steps that
// may let the window end the run.
SlicedRun::SlicedRun(AfterSlice afterSlice, Finish finish, StopDue stopDue)
    : afterSlice_(std::move(afterSlice)),
      finish_(std::move(finish)),
      stopDue_(std::move(stopDue)) {}

void SlicedRun::showBusy() {
    if (busy_) return;
    services().setBusy(true);
    busy_ = true;
}

void SlicedRun::hideBusy() {
    if (!busy_) return;
    services().setBusy(false);
    busy_ = false;
}

void SlicedRun::start(core::RecordRun& run, core::LineReader& source,
                      core::AppendWriter& destination, RunMeter* meter) {
    run_ = &run;
    source_ = &source;
    destination_ = &destination;
    meter_ = meter;
    failure_ = core::Error::none();
    meter_->start(source.sizeAtOpen());
    showBusy();  // from the first record on, as the files are open
    pump_.start();
}

void SlicedRun::end() {
    pump_.stop();
    if (run_) {
        if (const std::uint64_t quoted = destination_->quotedValues())
            meter_->setNote(QString::fromStdString(core::classicQuoteNote(quoted)));
        source_->close();
        destination_->close();
    }
    run_ = nullptr;
    hideBusy();
}

bool SlicedRun::slice(std::chrono::nanoseconds budget) {
    if (!run_) return false;
    const std::uint64_t deliveredBefore = destination_->recordsDelivered();
    Slice done{core::runSlice(*run_, budget)};
    if (!run_) return false;  // a box the run showed let the window end it
    if (done.outcome.error.failed()) failure_ = done.outcome.error;
    destination_->flush();
    // After a failed write fewer records may be delivered than converted: with 50 steps and a
    // delivered count gone from 100 to 130, 30 are reported.
    done.recordsWritten =
        destination_->error().ok()
            ? done.outcome.steps
            : std::min(done.outcome.steps, destination_->recordsDelivered() - deliveredBefore);
    const std::uint64_t units = afterSlice_(done);
    if (!run_) return false;  // the window's part ended the run
    meter_->advance(source_->sourcePosition(), units);
    // Tested before stopDue_, so a Stop that comes during the last slice still ends as completed.
    if (done.outcome.finished) {
        finish_(true);
        return false;
    }
    if (stopDue_ && stopDue_()) {
        finish_(false);
        return false;
    }
    return true;
}

}  // namespace quillex::ui
