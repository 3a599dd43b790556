// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A disk that fills up, for this process and the programs it starts: while in scope, a write that
// would take any file past limit bytes fails ("File too large"), and the part of it that fits is
// written, as on a full disk. Files that should fail are made at least limit bytes long first;
// smaller ones (messages, other outputs) stay writable up to the limit.
#include <sys/resource.h>

#include <csignal>
#include <cstdint>

namespace quillex::testing {

class ScopedFileSizeLimit {
  public:
    explicit ScopedFileSizeLimit(std::uint64_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of a signal
        const rlimit lowered{rlim_t(limit), saved_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~ScopedFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedHandler_);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*savedHandler_)(int) = SIG_DFL;
};

}  // namespace quillex::testing
