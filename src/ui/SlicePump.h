// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drives a run in slices from the event loop, so that Stop, Close, menus and other windows are
// served between slices: a zero-interval single-shot timer calls the slice, which converts for
// about the pump's budget and says whether it wants another turn.
#include <QTimer>
#include <chrono>
#include <functional>

namespace quillex::ui {

class SlicePump {
  public:
    // How long one slice converts before the window serves its events again.
    static constexpr std::chrono::nanoseconds kDefaultBudget = std::chrono::milliseconds(10);
    // Every slice converts the smallest batch there is, however fast the machine: what a test
    // asks for when it must act while a run is still going.
    static constexpr std::chrono::nanoseconds kOneBatch{0};

    // slice(budget) returns true to be called again once the waiting events have been served.
    explicit SlicePump(std::function<bool(std::chrono::nanoseconds budget)> slice);
    SlicePump(const SlicePump&) = delete;
    SlicePump& operator=(const SlicePump&) = delete;

    void start() { timer_.start(); }  // the first slice after the events already waiting
    void stop() { timer_.stop(); }
    void setBudget(std::chrono::nanoseconds budget) { budget_ = budget; }

  private:
    QTimer timer_;
    std::function<bool(std::chrono::nanoseconds)> slice_;
    std::chrono::nanoseconds budget_ = kDefaultBudget;
};

}  // namespace quillex::ui
