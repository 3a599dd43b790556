// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/FrameChecks.h"

#include <sys/stat.h>
#include <unistd.h>

#include "cli/Cli.h"
#include "core/AppendWriter.h"
#include "core/Text.h"

namespace quillex::cli {
namespace {

bool blank(const std::string& name) {
    return core::trimSpaces(name).empty();
}

// The regular file a name stands for, fd the stream "-" stands for.
bool regularFile(const std::string& name, int fd, struct stat& info) {
    const int result = name == "-" ? ::fstat(fd, &info) : ::stat(name.c_str(), &info);
    return result == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool sameFile(const std::string& source, const std::string& destination) {
    // Only regular files: a terminal or /dev/null on both sides is not one file being read
    // while it grows. Each stat is read only where regularFile filled it.
    struct stat in;
    struct stat out;
    return regularFile(source, STDIN_FILENO, in) && regularFile(destination, STDOUT_FILENO, out) &&
           in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

int checkSourceAndDestination(const std::string& source, const std::string& destination,
                              const BlankNameTexts& texts) {
    if (blank(source)) {
        message(texts.source);
        return kUsage;
    }
    if (blank(destination)) {
        message(texts.destination);
        return kUsage;
    }
    if (sameFile(source, destination)) {
        message("Destination and Source files must have different names.");
        return kUsage;
    }
    return kSuccess;
}

int checkAppend(const std::string& destination, bool append) {
    // A folder is no file to append to: opening it gives the system's text.
    if (append || destination == "-" || core::isFolder(destination) ||
        core::fileSize(destination) <= 0)
        return kSuccess;
    message(destination + ": Destination file is not empty; give --append (-a) to append to it.");
    return kUsage;
}

}  // namespace quillex::cli
