// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RunStop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace quillex::core {

RunStop::RunStop() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

RunStop::~RunStop() {
    if (wake_ >= 0) ::close(wake_);
}

void RunStop::request() {
    requested_.store(true, std::memory_order_release);
    const std::uint64_t one = 1;
    if (wake_ >= 0) [[maybe_unused]]
        const ssize_t put = ::write(wake_, &one, sizeof one);
}

bool RunStop::waitReadable(int fd) const {
    if (wake_ < 0) return !requested();  // without the eventfd a stop is seen between reads
    for (;;) {
        pollfd wait[2] = {{fd, POLLIN, 0}, {wake_, POLLIN, 0}};
        if (::poll(wait, 2, -1) < 0) {
            if (errno == EINTR) return true;  // the caller looks at the stop signals
            return true;                      // the read gives the error
        }
        // Bytes waiting are read even after a stop: the caller decides what it keeps.
        if (wait[0].revents) return true;
        if (wait[1].revents) return false;
    }
}

}  // namespace quillex::core
