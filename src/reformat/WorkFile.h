#pragma once
// The reformatter's work file, TEMP.TXT in the program directory: every run appends to it, it is
// never emptied, only deleted on request.
#include <string>

#include "core/Error.h"

namespace quillex::reformat {

// The program directory followed by "TEMP.TXT".
std::string workFilePath();
std::string workFilePath(const std::string& programDir);

// The question asked before a run appends to a work file that is not empty.
std::string workFileNotEmptyQuestion(const std::string& programDir);
// The question asked before deleting it ("OK to delete the " DIR "TEMP.TXT file?"), the
// directory in upper case.
std::string workFileDeleteQuestion(const std::string& programDir);

// Deletes the work file: a missing file is no error; any other failure gives the system's text.
core::Error deleteWorkFile(const std::string& path);

}  // namespace quillex::reformat
