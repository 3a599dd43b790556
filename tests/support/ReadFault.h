// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A read fault on demand: reads of one file fail with EIO ("Input/output error") from a byte
// offset on, as a bad sector there would; the bytes before it read normally. The file is told
// apart by its device and inode, so any spelling of its name and any descriptor of it count.
//
// Two ways in, from the same source file (ReadFault.cpp):
// - linked into a test program: armReadFault/disarmReadFault below;
// - preloaded into another program (LD_PRELOAD=<the quillex_read_fault library>) with
//   QUILLEX_READ_FAULT_PATH and QUILLEX_READ_FAULT_AFTER (a byte count) in its environment.
//   Under AddressSanitizer the child also needs ASAN_OPTIONS=verify_asan_link_order=0.
//
// Covered: read, __read_chk, pread, pread64, readv, preadv, preadv64 and the reading side of
// copy_file_range.
#include <cstdint>
#include <string>

namespace quillex::testing {

// From now on, reads of path at offsets from after on fail. False when path cannot be found.
bool armReadFault(const std::string& path, std::uint64_t after);
void disarmReadFault();

}  // namespace quillex::testing
