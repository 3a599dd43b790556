/*
 * Builds the path of the work file, words the two questions asked about it and deletes it. The
 * path and both questions join the directory directly to the file name, so it must end with its
 * separator.
 */
#include "reformat/WorkFile.h"

#include <cerrno>
#include <cstdio>

#include "core/ProgramDir.h"
#include "core/Text.h"

namespace quillex::reformat {

std::string workFilePath(const std::string& programDir) {
    return std::string(programDir).append("TEMP.TXT");
}

std::string workFilePath() {
    return workFilePath(core::programDir());
}

std::string workFileNotEmptyQuestion(const std::string& programDir) {
    return std::string(programDir)
        .append(
            "TEMP.TXT is not empty.  OK to append?  To delete the file, choose Delete from the "
            "File "
            "menu.");
}

std::string workFileDeleteQuestion(const std::string& programDir) {
    return std::string("OK to delete the ")
        .append(core::toUpperAscii(programDir))
        .append("TEMP.TXT file?");
}

core::Error deleteWorkFile(const std::string& path) {
    // errno means something only once remove has failed, so the result is tested first.
    if (std::remove(path.c_str()) == 0 || errno == ENOENT) return core::Error::none();
    return core::Error::fromErrno(errno);
}

}  // namespace quillex::reformat
