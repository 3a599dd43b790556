// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Descriptor helpers the engines share: an owner that closes, and whole writes and reads that
// ride out interrupted system calls.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/Error.h"

namespace quillex::core {

// Owns a descriptor (unless told it does not) and closes it when the scope ends.
class UniqueFd {
  public:
    explicit UniqueFd(int fd = -1, bool owned = true) : fd_(fd), owned_(owned) {}
    ~UniqueFd() { close(); }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    // Closes now; false (errno set) when the close reports a failure, as a late write error can.
    bool close();

  private:
    int fd_;
    bool owned_;
};

// Writes every byte, again after EINTR; the system's text when a write fails (EIO for one that
// takes nothing). written, when given, grows by the bytes taken, a failure's part included.
Error writeAll(int fd, std::string_view bytes, std::uint64_t* written = nullptr);

// Reads size bytes at offset into data, again after EINTR, or fewer where the file ends; got
// is what was read. The system's text when a read fails.
Error readAllAt(int fd, char* data, std::size_t size, std::uint64_t offset, std::size_t& got);

}  // namespace quillex::core
