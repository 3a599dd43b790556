// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Appending whole files to a work file: all bytes of the chosen file in order, then CR LF.
// The file is streamed in blocks, so its size is not limited by memory; it is read only up to
// the size it had when opened, so appending the work file to itself doubles it and ends.
#include <cstdint>
#include <functional>
// The work file's path and deleting it: core/WorkFile.h.
#include <string>
#include <string_view>

#include "core/AppendTarget.h"
#include "core/Error.h"

namespace quillex::convert {

inline constexpr std::string_view kWorkFileName = "WORKFILE.TXT";

// A stopped or failed append leaves a regular work file as it was before it (cut back to that
// size); a pipe keeps what it was given.
struct AppendOutcome {
    core::Error error;            // the first failure
    bool inWorkFile = false;      // the failure was the work file's (opening or writing it)
    bool stopped = false;         // stopRequested said so (no CR LF written then)
    std::uint64_t bytes = 0;      // bytes added to the work file (and kept)
    bool started = false;         // both files were opened: a failure came while appending
    bool cutBack = false;         // the part appended was taken back out of the work file
    std::uint64_t keptBytes = 0;  // the work file's size after that: its size before the append
};

// Opens (creating) the work file for files to be appended to it, as how says (its lock is held
// until fd is closed, the offset at the end once it is held); workFile "-" is standard output.
// fd is the descriptor, the caller's to close unless it is standard output; -1 on a failure.
core::Error openForFiles(const std::string& workFile, const core::AppendOpening& how, int& fd);

// Opens the chosen file and appends it to the work file open as workFd. chosen "-" reads
// standard input to its end. stopRequested, when given, is asked between blocks and after a
// write a signal cut short.
AppendOutcome appendFileTo(int workFd, const std::string& chosen,
                           const std::function<bool()>& stopRequested = {});

// One file appended as one Proceed does: opens the work file (openForFiles), appends chosen to
// it, closes it.
AppendOutcome appendFileTo(const std::string& workFile, const std::string& chosen,
                           const std::function<bool()>& stopRequested = {},
                           const core::AppendOpening& how = {});

}  // namespace quillex::convert
