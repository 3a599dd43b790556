// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's files, opened in the window's order before its run. Opening a named pipe would
// wait for its other end on the one interface thread and freeze the program: it is tried
// without waiting and again from the event loop, until the other end comes or Stop is pressed.
#include <QPushButton>

#include "ui/ConverterWindow.h"
#include "ui/TextBridge.h"

namespace quillex::ui {
namespace {

constexpr int kOpenRetryMs = 50;

}  // namespace

void ConverterWindow::enterRunState() {
    // Disabled, Execute would pass the focus on to Close, where the next Space ends the program.
    stopButton_->setFocus();
    executeButton_->setEnabled(false);
}

void ConverterWindow::leaveRunState() {
    executeButton_->setEnabled(true);
    if (focusWidget() == stopButton_) executeButton_->setFocus();
}

bool ConverterWindow::destinationOpensNext() const {
    const bool destinationFirst = options_.openOrder == core::OpenOrder::DestinationFirst;
    return (filesOpened_ == 0) == destinationFirst;
}

void ConverterWindow::openNextFile() {
    while (opening_ && filesOpened_ < 2) {
        const bool destination = destinationOpensNext();
        if (!pendingOpen_.started()) {
            pendingOpen_.start(destination ? settings_.destination : settings_.source,
                               destination ? core::OpenFor::Appending : core::OpenFor::Reading);
        } else {
            pendingOpen_.tryAgain();
        }
        if (pendingOpen_.waiting()) {
            if (!openRetry_.isActive()) {
                openRetry_.setSingleShot(true);
                openRetry_.setInterval(kOpenRetryMs);
                connect(&openRetry_, &QTimer::timeout, this, &ConverterWindow::openNextFile,
                        Qt::UniqueConnection);
            }
            openRetry_.start();
            return;
        }
        if (!takeOpenedFile(destination)) return endOpening();
        pendingOpen_.reset();
        ++filesOpened_;
    }
    if (!opening_) return;
    opening_ = false;
    startRun();
}

// Hands the opened file to the reader or the writer; false (its message shown) ends the run.
bool ConverterWindow::takeOpenedFile(bool destination) {
    if (destination) {
        destination_.adopt(pendingOpen_.take(), pendingOpen_.error());
        if (pendingOpen_.ready() || !options_.reportInvalidDestination) return destinationOpened();
        services().messageBox(options_.invalidDestinationText, Icon::Exclamation);
        return false;
    }
    if (pendingOpen_.ready() && source_.adopt(pendingOpen_.take()).ok()) return true;
    services().messageBox(options_.invalidSourceText, Icon::Exclamation);
    return false;
}

void ConverterWindow::endOpening() {
    openRetry_.stop();
    pendingOpen_.reset();
    opening_ = false;
    closeFiles();
    leaveRunState();
}

}  // namespace quillex::ui
