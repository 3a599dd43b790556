// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening a file that a run appends to: a destination the user names or one of the program's
// work files. A missing file is created, nothing is truncated. A regular file is locked (flock)
// while the descriptor is open, so two runs appending to one file never write over each other's
// bytes: another run's lock is waited for, or the opening is refused.
#include <functional>
#include <string>

#include "core/Error.h"

namespace quillex::core {

// Whether opening follows a symbolic link in the last part of the path (the work files do not).
enum class LinkPolicy { Follow, Refuse };

struct AppendOpening {
    // A link is followed where it leads to a file (one leading nowhere is refused, as cp does),
    // or refused with the system's text.
    LinkPolicy links = LinkPolicy::Follow;
    // Only a regular file will do (the program's own work files): a pipe or device planted under
    // the name is refused without waiting for a reader.
    bool regularOnly = false;
    // A named pipe without a reader is refused with ENXIO's text instead of waited for, so that
    // a window can try again from its event loop.
    bool withoutWaiting = false;
    // O_APPEND, unless the caller copies in the kernel (copy_file_range refuses such a file);
    // without it the offset is put at the end once the lock is held.
    bool appendFlag = true;
    // Called once when another run holds the lock, before waiting for it. Without it the
    // opening is refused at once: a window never blocks.
    std::function<void()> waitingForLock;
};

// The texts of the refusals that have no system text of their own.
inline constexpr const char* kDanglingLinkText = "not writing through dangling symlink";
inline constexpr const char* kNotRegularText = "Not a regular file";
inline constexpr const char* kLockedText = "Another run is appending to this file";

// Opens path for writing at its end; fd is the open descriptor (the caller owns it), -1 on a
// failure. A stop the user asked for while the opening waits (a FIFO without a reader, another
// run's lock) ends it with the system's "Interrupted system call".
Error openAppendTarget(const std::string& path, const AppendOpening& how, int& fd);

// How the program's own work files (TEMP.TXT, WORKFILE.TXT) are opened: a regular file, never
// through a link; waitingForLock as above.
AppendOpening workFileOpening(std::function<void()> waitingForLock = {});

}  // namespace quillex::core
