// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SIGTERM and SIGHUP end the desktop program as Exit does, asking nothing: the handler only
// wakes the event loop, so the slice of every run ends after its current record first, and
// leaving the loop destroys the windows, whose runs flush and close their files.
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace quillex::app {

class StopSignalWatcher : public QObject {
  public:
    // end is called from the event loop once either signal arrived.
    explicit StopSignalWatcher(std::function<void()> end, QObject* parent = nullptr);
    ~StopSignalWatcher() override;

  private:
    std::function<void()> end_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace quillex::app
