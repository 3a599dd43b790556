// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening a named pipe waits until some program opens its other end, for ever if none does. A
// program that must go on serving its events opens without waiting instead: start() opens at
// once where it can, and otherwise tryAgain() is called until the other end has come (or the
// caller gives up by dropping the object). Anything else opens at the first try.
#include <cstdint>
#include <string>

#include "core/Error.h"

namespace quillex::core {

// Reading, or appending as AppendWriter does (a missing file is created).
enum class OpenFor : std::uint8_t { Reading, Appending };

class PendingOpen {
  public:
    PendingOpen() = default;
    ~PendingOpen() { reset(); }
    PendingOpen(const PendingOpen&) = delete;
    PendingOpen& operator=(const PendingOpen&) = delete;

    void start(const std::string& path, OpenFor purpose);
    // Looks once more whether the pipe's other end has come.
    void tryAgain();
    // Closes what is open and forgets the path.
    void reset();

    bool started() const { return started_; }
    // A named pipe whose other end has not come yet.
    bool waiting() const { return started_ && error_.ok() && !ready_; }
    bool ready() const { return ready_; }
    const Error& error() const { return error_; }
    // The open descriptor, blocking as an ordinary open's; the caller owns it from here on.
    int take();

  private:
    void becomeReady();

    std::string path_;
    OpenFor purpose_ = OpenFor::Reading;
    int fd_ = -1;
    bool started_ = false;
    bool ready_ = false;
    Error error_;
};

}  // namespace quillex::core
