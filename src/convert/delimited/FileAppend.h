#pragma once
// Appending whole files to a work file: all bytes of the chosen file in order, then CR LF.
// The file is streamed in blocks, so its size is not limited by memory; it is read only up to
// the size it had when opened, so appending the work file to itself doubles it and ends.
#include <cstdint>
#include <functional>
// The work file's path and deleting it: core/WorkFile.h.
#include <string>
#include <string_view>

#include "core/AppendWriter.h"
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

// Opens (creating) the work file for appending, then the chosen file, and appends. chosen "-"
// reads standard input to its end, workFile "-" writes standard output. stopRequested, when
// given, is asked between blocks. The program's own work file refuses a symbolic link.
AppendOutcome appendFileTo(const std::string& workFile, const std::string& chosen,
                           const std::function<bool()>& stopRequested = {},
                           core::LinkPolicy links = core::LinkPolicy::Follow);

}  // namespace quillex::convert
