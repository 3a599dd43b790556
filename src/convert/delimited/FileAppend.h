#pragma once
// Appending whole files to a work file: all bytes of the chosen file in order, then CR LF.
// The file is streamed in blocks, so its size is not limited by memory; it is read only up to
// the size it had when opened, so appending the work file to itself doubles it and ends.
#include <cstdint>
#include <functional>
#include <string>

#include "core/Error.h"

namespace quillex::convert {

// The work file in a program folder (the folder ends in "/").
std::string workFileIn(const std::string& programDir);

struct AppendOutcome {
    core::Error error;        // the first failure; the work file keeps what was written before it
    bool inWorkFile = false;  // the failure was the work file's (opening or writing it)
    bool stopped = false;     // stopRequested said so between blocks (no CR LF written then)
    std::uint64_t bytes = 0;  // bytes added to the work file
};

// Opens (creating) the work file for appending, then the chosen file, and appends. chosen "-"
// reads standard input to its end, workFile "-" writes standard output. stopRequested, when
// given, is asked between blocks.
AppendOutcome appendFileTo(const std::string& workFile, const std::string& chosen,
                           const std::function<bool()>& stopRequested = {});

// Deletes the work file; one that does not exist is not an error.
core::Error deleteWorkFile(const std::string& workFile);

}  // namespace quillex::convert
