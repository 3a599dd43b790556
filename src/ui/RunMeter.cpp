// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RunMeter.h"

#include <QWidget>

namespace quillex::ui {

// Keeps the figures of a window's run and emits changed() at each step, so a display can follow
// it. The meter is the window's child under a fixed object name, by which runMeterOf finds it.
// start() comes first, then advance() with running totals, then finish().
RunMeter::RunMeter(QWidget* window, QString unit) : QObject(window), unit_(std::move(unit)) {
    setObjectName("RunMeter");
}

RunMeter::~RunMeter() {
    finish(QStringLiteral("Stopped"));
}

void RunMeter::start(std::uint64_t sourceSize) {
    running_ = true;
    hasRun_ = true;
    sourceSize_ = sourceSize;
    bytesRead_ = 0;
    units_ = 0;
    endMessage_.clear();
    note_.clear();
    clock_.start();
    emit changed();
}

void RunMeter::advance(std::uint64_t bytesRead, std::uint64_t units) {
    bytesRead_ = bytesRead;
    units_ = units;
    emit changed();
}

void RunMeter::finish(const QString& message) {
    // Only the first finish() counts, so the destructor's "Stopped" never replaces an earlier end.
    if (!running_) return;
    running_ = false;
    // Freezes the time, so seconds() stops growing.
    endedAfterNs_ = clock_.nsecsElapsed();
    endMessage_ = message;
    emit changed();
}

double RunMeter::seconds() const {
    if (!hasRun_) return 0;
    // In nanoseconds, so that a run of one quick slice has a rate to show.
    return double(running_ ? clock_.nsecsElapsed() : endedAfterNs_) / 1e9;
}

RunMeter* runMeterOf(const QWidget* window) {
    return window ? window->findChild<RunMeter*>("RunMeter", Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace quillex::ui
