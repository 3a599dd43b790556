// SPDX-License-Identifier: GPL-3.0-or-later
// The run's files opened from its settings: "-" is standard input or output, a file the same
// checks as in the windows first, then the method's order.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "cli/Cli.h"
#include "cli/TextEncodingCli.h"
#include "core/SafeSave.h"

namespace quillex::cli {
namespace {

// The DEST an --overwrite run writes beside itself; left uncommitted at exit, it is removed.
core::FileReplacement& pendingReplacement() {
    static core::FileReplacement replacement;
    return replacement;
}

// Under --overwrite a regular file (or none yet) is replaced; a device or pipe is written as
// always, there being nothing to put in its place. A link is refused: renaming over it would
// replace the link, not the file it leads to.
int openReplacement(const std::string& path, core::AppendWriter& destination, bool& opened) {
    struct stat info {};
    const bool exists = ::lstat(path.c_str(), &info) == 0;
    if (exists && S_ISLNK(info.st_mode))
        return openingFailed(path,
                             "Invalid Destination File. (--overwrite does not replace a "
                             "symbolic link)");
    opened = !exists || S_ISREG(info.st_mode);
    if (!opened) return kSuccess;
    int fd = -1;
    const core::Error error = pendingReplacement().begin(path, fd);
    if (error.failed())
        return openingFailed(path, "Invalid Destination File. (" + error.text + ")");
    destination.adopt(fd);
    return kSuccess;
}

}  // namespace

int openSource(const std::string& path, core::LineReader& source) {
    nameSource(path);
    if (path == "-") {
        source.attach(STDIN_FILENO);
        return kSuccess;
    }
    if (const core::Error error = source.open(path); error.failed())
        return openingFailed(path, "Invalid Source File. (" + error.text + ")");
    return kSuccess;
}

int checkFiles(const core::RunSettings& settings, const BlankNameTexts& texts) {
    if (int code = checkSourceAndDestination(settings.source, settings.destination, texts))
        return code;
    return checkAppend(settings.destination, settings.append || settings.overwrite);
}

int openDestination(const core::RunSettings& settings, core::AppendWriter& destination) {
    const std::string& path = settings.destination;
    nameDestination(path);
    destination.setLineEnd(settings.lineEnd);
    if (path == "-") {
        destination.attach(STDOUT_FILENO);
        return kSuccess;
    }
    if (settings.overwrite) {
        bool opened = false;
        if (int code = openReplacement(path, destination, opened); code || opened) return code;
    }
    bool waited = false;
    const core::AppendOpening how{.waitingForLock = waitingForLockMessage(path, waited)};
    if (const core::Error error = destination.open(path, how); error.failed())
        return openingFailed(path, "Invalid Destination File. (" + error.text + ")");
    return waited ? checkAppend(path, settings.append) : kSuccess;
}

int openFiles(const core::RunSettings& settings, OpenOrder order, core::LineReader& source,
              core::AppendWriter& destination) {
    // A source refused for its text (UTF-16 without a set named) is refused before a
    // destination is created for it.
    if (order == OpenOrder::DestinationFirst) {
        if (int code = openDestination(settings, destination)) return code;
        if (int code = openSource(settings.source, source)) return code;
        return prepareSource(settings.source, source, settings.encoding);
    }
    if (int code = openSource(settings.source, source)) return code;
    if (int code = prepareSource(settings.source, source, settings.encoding)) return code;
    return openDestination(settings, destination);
}

}  // namespace quillex::cli

namespace quillex::cli {

int finishDestination(int code) {
    core::FileReplacement& replacement = pendingReplacement();
    if (!replacement.active()) return code;
    if (code != kSuccess) {
        replacement.abandon();
        message(namedDestination() + ": not replaced; the old file is left as it was");
        return code;
    }
    if (const core::Error error = replacement.commit(); error.failed()) {
        message(namedDestination() + ": " + error.text);
        return kDataStopped;
    }
    return code;
}

}  // namespace quillex::cli
