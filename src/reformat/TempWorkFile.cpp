// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/TempWorkFile.h"

namespace quillex::reformat {

// programDir is put straight in front of the file name with nothing added between, so it must end
// with its separator: "C:\Q\" gives "C:\Q\TEMP.TXT is not empty."
std::string workFileNotEmptyQuestion(const std::string& programDir) {
    return std::string(programDir)
        .append(
            "TEMP.TXT is not empty.  OK to append?  To delete the file, choose Delete from the "
            "File "
            "menu.");
}

std::string workFileDeleteQuestion(const std::string& programDir) {
    return std::string("OK to delete the ").append(programDir).append("TEMP.TXT file?");
}

}  // namespace quillex::reformat
