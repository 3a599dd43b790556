// SPDX-License-Identifier: GPL-3.0-or-later
// The reformatter window's run: Execute starts it into the work file, slices of it are driven
// from the event loop with the progress bar in step, Stop asks it to end.
#include "windows/reformat/AsciiformWindowRun.h"

#include <QFrame>
#include <QPushButton>

#include "core/WorkFile.h"
#include "reformat/TempWorkFile.h"
#include "ui/FrameParts.h"
#include "ui/Program.h"
#include "ui/RunMeter.h"
#include "ui/RunText.h"
#include "ui/Settings.h"
#include "ui/TextBridge.h"
#include "windows/reformat/AsciiformWindow.h"
#include "windows/reformat/AsciiformWindowDocument.h"
#include "windows/reformat/SpecGridWidget.h"

namespace quillex::reformat {

using ui::Answer;
using ui::Buttons;
using ui::Icon;
using ui::services;
using ui::showError;

bool WindowRun::confirmAbort() {
    return services().messageBox(QStringLiteral("OK to abort the process?"), Icon::Question,
                                 Buttons::YesNoCancel, QStringLiteral("Stop")) == Answer::Yes;
}

void WindowRun::showMessage(const std::string& text) {
    lastMessage = text;
    services().messageBox(ui::fromBytes(text), Icon::Exclamation);
}

bool WindowRun::formatError(const std::string& text) {
    // The record being built is the one after those written so far.
    const std::uint64_t record = run.recordsWritten();
    if (quietFormatErrors) {
        if (record != quietFromRecord) {
            quietFromRecord = record;
            ++moreFormatErrors;
        }
        return true;
    }
    switch (services().messageBox(ui::fromBytes(text), Icon::Exclamation, Buttons::OkOkToAllStop)) {
        case Answer::OkToAll:
            quietFormatErrors = true;
            quietFromRecord = record;
            return true;
        case Answer::Stop:
            return false;
        default:
            return true;
    }
}

namespace {

QString moreFormatErrorsText(std::uint64_t records) {
    return records == 1 ? QStringLiteral("Error in 1 more record.")
                        : QStringLiteral("Error in %1 more records.").arg(records);
}

}  // namespace

AsciiformWindow::~AsciiformWindow() = default;  // a run's files close (and flush) themselves

void AsciiformWindow::execute() {
    if (run_) return;  // one run at a time
    driver_.showBusy();
    // The rows are read from the grid as the run is built, not copied first.
    const GridSnapshot snapshot = grid_->snapshot();
    if (snapshot.rows > 0) grid_->setCurrent(int(snapshot.rows), SpecGridWidget::Format);
    core::RunSettings settings = ui::runSettings(sourceDialog_.fileName);
    const std::string dir = ui::program().workFolderPath();
    settings.destination = core::workFilePath(dir, kWorkFileName);
    if (settings.encoding.input.empty()) settings.encoding.input = agreedSourceSet_;
    if (!ui::settleWideSource(settings)) return driver_.hideBusy();
    auto run = std::make_unique<WindowRun>(snapshot, settings.dialect, settings.encoding.columns());
    if (const core::Error error =
            openRunFiles(settings.source, settings.destination, run->source, run->destination);
        error.failed()) {
        run.reset();
        driver_.hideBusy();
        return showError(error);
    }
    if (!ui::prepareRunText(run->source, &run->destination, settings.encoding))
        return driver_.hideBusy();
    if (core::fileSize(settings.destination) > 0 &&
        services().messageBox(ui::fromBytes(workFileNotEmptyQuestion(dir)), Icon::Exclamation,
                              Buttons::YesNoCancel, QStringLiteral("TEMP.TXT")) != Answer::Yes) {
        driver_.hideBusy();
        return;  // the files close with the run
    }
    run_ = std::move(run);
    stopButton_->show();
    executeButton_->setEnabled(false);
    driver_.start(run_->run, run_->source, run_->destination, ui::runMeterOf(this));
}

void AsciiformWindow::requestStop() {
    if (run_) run_->run.requestStop();
}

std::uint64_t AsciiformWindow::afterSlice() {
    if (run_->progressDue) {
        run_->progressDue = false;
        showProgress(run_->progressSize, run_->progressPosition);
    }
    return run_->run.recordsWritten();
}

void AsciiformWindow::finishRun() {
    const bool outOfMemory = driver_.failure().failed();
    const ReformatRun::Outcome outcome =
        outOfMemory ? ReformatRun::Outcome::Failed : run_->run.outcome();
    const std::uint64_t moreFormatErrors = run_->moreFormatErrors;
    core::Error error = outOfMemory ? driver_.failure() : run_->run.error();
    driver_.end();
    if (error.ok()) error = run_->destination.error();  // a failed write is reported, Stop or not
    // The summary says how the run ended: its error, the message a non-numeric value ended it
    // with, or Stop.
    const std::string ending = error.failed()                                ? error.text
                               : outcome == ReformatRun::Outcome::NonNumeric ? run_->lastMessage
                                                                             : std::string();
    ui::runMeterOf(this)->finish(!ending.empty() ? ui::fromBytes(ending)
                                 : outcome == ReformatRun::Outcome::Finished
                                     ? QString()
                                     : QStringLiteral("Stopped"));
    run_.reset();
    stopButton_->hide();
    executeButton_->setEnabled(true);
    switch (outcome) {
        case ReformatRun::Outcome::Finished:
        case ReformatRun::Outcome::Stopped:
            hideProgress();
            // A write that failed on the way is not a success.
            if (error.failed()) showError(error);
            break;
        case ReformatRun::Outcome::Failed:
            showError(error);  // the bar stays where the run ended
            break;
        default:
            break;  // non-numeric: its message was shown by the run
    }
    if (moreFormatErrors > 0)
        services().messageBox(moreFormatErrorsText(moreFormatErrors), Icon::Exclamation);
    returnFocusToGrid();
}

void AsciiformWindow::abandonRun() {
    if (!run_) return;
    driver_.end();  // closes and flushes the run's files
    run_.reset();
    stopButton_->hide();
    executeButton_->setEnabled(true);
    hideProgress();
}

void AsciiformWindow::showProgress(std::uint64_t size, std::uint64_t position) {
    if (progressFrame_->isHidden()) {
        progressFrame_->show();
        progressFill_->show();
    }
    const int width = size == 0 ? 0 : int(double(fullBarWidth_) * double(position) / double(size));
    progressFill_->resize(std::max(0, width), progressFill_->height());
}

void AsciiformWindow::hideProgress() {
    progressFrame_->hide();
    progressFill_->hide();
}

}  // namespace quillex::reformat
