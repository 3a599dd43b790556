// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's run on all processors (Options > "Use all processors"): when it is taken, and its
// counter and ending, which are those of one pass.
#include <QLabel>

#include "core/BlockChoice.h"
#include "core/MethodTable.h"
#include "ui/ConverterWindow.h"
#include "ui/RunMeter.h"

namespace quillex::ui {

// The method's blocks, the run's settings, and a regular file to write: a pipe's reader that
// stalls would hold the run's thread past a stop.
bool ConverterWindow::canRunInBlocks() const {
    const core::Method* method = core::methodOfWindow(objectName().toStdString());
    return method && method->runsInBlocks && !method->windowKeepsOnePass &&
           core::runsInBlocks(settings_, destination_) && core::isRegularFile(destination_.fd());
}

void ConverterWindow::startBlockedRun() {
    driver_.showBusy();
    blocked_.start(source_, destination_, runMaker(settings_),
                   {.jobs = settings_.jobs,
                    .linesPerUnit = linesPerBlockUnit(),
                    .countsSteps = options_.countsSteps},
                   meter_);
}

QString ConverterWindow::endingFault(const core::RecordRun* run) const {
    if (run) return runFault(*run);
    return inBlocks_ ? QString::fromStdString(blocked_.endingNote()) : QString();
}

void ConverterWindow::countRecords(std::uint64_t records) {
    records_ = records;
    if (statusbox_ && records_ > 0) statusbox_->setText(QString::number(records_));
}

void ConverterWindow::finishBlockedRun(bool completed) {
    // After a failed write, only the records the destination took whole count.
    if (destination_.error().failed()) {
        countRecords(blocked_.outcome().recordsDelivered);
        meter_->advance(meter_->bytesRead(), records_);
    }
    if (!completed && options_.beepOnStop) services().beep();
    finishRun(completed);
}

}  // namespace quillex::ui
