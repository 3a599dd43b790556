// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The work files beside the program (the reformatter's TEMP.TXT, combine files' WORKFILE.TXT):
// runs append to them, nothing empties them, the user deletes them as a whole.
#include <functional>
#include <string>
#include <string_view>

#include "core/AppendWriter.h"
#include "core/Error.h"

namespace quillex::core {

// The program directory (ending in "/") followed by the work file's name.
std::string workFilePath(const std::string& programDir, std::string_view name);

// Deletes a work file: a missing one is no error; any other failure, a folder of that name
// included, gives the system's text.
Error deleteWorkFile(const std::string& path);

// Opens a work file for a run's records (window and command line alike): a regular file, never
// through a symbolic link, locked against other runs (see workFileOpening).
Error openWorkFile(AppendWriter& writer, const std::string& path,
                   std::function<void()> waitingForLock = {});

}  // namespace quillex::core
