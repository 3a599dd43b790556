#pragma once
// Drives a run in slices from the event loop, so that Stop, Close, menus and other windows are
// served between slices: a zero-interval single-shot timer calls the slice, which converts for
// about kBudget and says whether it wants another turn.
#include <QTimer>
#include <chrono>
#include <functional>

namespace quillex::ui {

class SlicePump {
  public:
    // How long one slice converts before the window serves its events again.
    static constexpr std::chrono::milliseconds kBudget{10};

    // slice returns true to be called again once the waiting events have been served.
    explicit SlicePump(std::function<bool()> slice);
    SlicePump(const SlicePump&) = delete;
    SlicePump& operator=(const SlicePump&) = delete;

    void start() { timer_.start(); }  // the first slice after the events already waiting
    void stop() { timer_.stop(); }

  private:
    QTimer timer_;
    std::function<bool()> slice_;
};

}  // namespace quillex::ui
