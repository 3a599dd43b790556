// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reformatter's work file, TEMP.TXT in the program directory: every run appends to it, it is
// never emptied, only deleted on request.
// Its path and deleting it: core/WorkFile.h.
#include <string>
#include <string_view>

namespace quillex::reformat {

inline constexpr std::string_view kWorkFileName = "TEMP.TXT";

// The question asked before a run appends to a work file that is not empty.
std::string workFileNotEmptyQuestion(const std::string& programDir);
// The question asked before deleting it ("OK to delete the " DIR "TEMP.TXT file?"), the
// directory as it is on disk: in capitals it could name another folder.
std::string workFileDeleteQuestion(const std::string& programDir);

}  // namespace quillex::reformat
