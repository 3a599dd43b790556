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

struct AppendOutcome {
    core::Error error;        // the first failure; the work file keeps what was written before it
    bool inWorkFile = false;  // the failure was the work file's (opening or writing it)
    bool stopped = false;     // stopRequested said so between blocks (no CR LF written then)
    std::uint64_t bytes = 0;  // bytes added to the work file
    bool started = false;     // both files were opened: a failure came while appending
};

// Opens (creating) the work file for files to be appended to it, as how says (its lock is held
// until fd is closed, the offset at the end once it is held); workFile "-" is standard output.
// fd is the descriptor, the caller's to close unless it is standard output; -1 on a failure.
core::Error openForFiles(const std::string& workFile, const core::AppendOpening& how, int& fd);

// Opens the chosen file and appends it to the work file open as workFd. chosen "-" reads
// standard input to its end. stopRequested, when given, is asked between blocks.
AppendOutcome appendFileTo(int workFd, const std::string& chosen,
                           const std::function<bool()>& stopRequested = {});

// One file appended as one Proceed does: opens the work file (openForFiles), appends chosen to
// it, closes it.
AppendOutcome appendFileTo(const std::string& workFile, const std::string& chosen,
                           const std::function<bool()>& stopRequested = {},
                           const core::AppendOpening& how = {});

}  // namespace quillex::convert
