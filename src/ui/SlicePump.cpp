// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SlicePump.h"

#include <utility>

namespace quillex::ui {

// Wires the timer so that each timeout runs one slice and arms the next only if that slice returns
// true.
SlicePump::SlicePump(std::function<bool(std::chrono::nanoseconds)> slice)
    : slice_(std::move(slice)) {
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        if (slice_(budget_)) timer_.start();
    });
}

}  // namespace quillex::ui
