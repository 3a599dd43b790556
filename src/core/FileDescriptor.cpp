// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>

namespace quillex::core {

// Closes an owned descriptor at most once, and loops over partial writes and positioned reads
// until the whole range is done.
bool UniqueFd::close() {
    const int fd = fd_;
    // Cleared first, so the destructor's later call cannot close a number the system has reused.
    fd_ = -1;
    return fd < 0 || !owned_ || ::close(fd) == 0;
}

Error writeAll(int fd, std::string_view bytes, std::uint64_t* written) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return Error::fromErrno(put < 0 ? errno : EIO);
        bytes.remove_prefix(std::size_t(put));
        if (written) *written += std::uint64_t(put);
    }
    return Error::none();
}

Error readAllAt(int fd, char* data, std::size_t size, std::uint64_t offset, std::size_t& got) {
    got = 0;
    while (got < size) {
        // With 60 of 100 bytes read, this asks for 40 at offset + 60.
        const ssize_t n = ::pread(fd, data + got, size - got, off_t(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Error::fromErrno(errno);
        // End of file is no error: callers must compare got with size.
        if (n == 0) break;
        got += std::size_t(n);
    }
    return Error::none();
}

}  // namespace quillex::core
