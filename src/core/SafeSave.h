// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replacing a file's whole content so that a failed save never costs the old content: the bytes
// go to a temporary file beside the target, reach the disk, and only then take the target's name.
#include <string>
#include <string_view>

#include "core/Error.h"

namespace quillex::core {

// Writes bytes as the whole content of path, creating it or replacing it. On failure the old
// file (if any) is left as it was and no temporary file is left behind. A target that is not a
// regular file (a device, a pipe) is written in place, as there is nothing to replace it with.
// A symbolic link keeps pointing where it did: the file it leads to is the one replaced.
Error safeSave(const std::string& path, std::string_view bytes);

// The same replacement for content written over time (a run's destination): begin() makes the
// temporary file beside path, with the permissions of the file it replaces (or those a new file
// gets); commit() gives it the name once the writing is done. Until then the old file stays as
// it was, and a replacement never committed removes its temporary file.
class FileReplacement {
  public:
    FileReplacement() = default;
    ~FileReplacement() { abandon(); }
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // fd is the temporary file open for writing; the caller owns it (and closes it before
    // commit). path is replaced as named: a link there would itself be replaced.
    Error begin(const std::string& path, int& fd);
    // Brings the written bytes to the disk and renames the temporary file over the target.
    Error commit();
    // Removes the temporary file; the target stays untouched.
    void abandon();
    bool active() const { return !temp_.empty(); }

  private:
    std::string target_;
    std::string temp_;
    int syncFd_ = -1;  // the temporary file's own descriptor, for the fsync before the rename
};

}  // namespace quillex::core
