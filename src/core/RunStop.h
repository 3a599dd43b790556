// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stop asked of one run from another thread (a window's Stop while its blocks are converted
// on other threads), beside the program-wide interruptRequested() of the stop signals. A read
// waiting on a pipe sees it at once: waitReadable() wakes when it is asked.
#include <atomic>

namespace quillex::core {

class RunStop {
  public:
    RunStop();
    ~RunStop();
    RunStop(const RunStop&) = delete;
    RunStop& operator=(const RunStop&) = delete;

    void request();
    bool requested() const { return requested_.load(std::memory_order_acquire); }
    // Waits until fd has bytes (or its end, or an error) or the stop is asked; false when the
    // stop came and fd has nothing.
    bool waitReadable(int fd) const;

  private:
    std::atomic<bool> requested_{false};
    int wake_ = -1;  // an eventfd, readable once the stop is asked
};

}  // namespace quillex::core
