/*
 * Restarts the timer only after a slice has returned true, so returning false ends the run.
 */
#include "ui/SlicePump.h"

#include <utility>

namespace quillex::ui {

SlicePump::SlicePump(std::function<bool()> slice) : slice_(std::move(slice)) {
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        if (slice_()) timer_.start();
    });
}

}  // namespace quillex::ui
