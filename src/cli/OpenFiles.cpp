// The run's files opened from its settings: "-" is standard input or output, a file the same
// checks as in the windows first, then the method's order.
#include <unistd.h>

#include "cli/Cli.h"

namespace quillex::cli {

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
    return checkAppend(settings.destination, settings.append);
}

int openDestination(const core::RunSettings& settings, core::AppendWriter& destination) {
    const std::string& path = settings.destination;
    nameDestination(path);
    if (path == "-") {
        destination.attach(STDOUT_FILENO);
        return kSuccess;
    }
    bool waited = false;
    const core::AppendOpening how{.waitingForLock = waitingForLockMessage(path, waited)};
    if (const core::Error error = destination.open(path, how); error.failed())
        return openingFailed(path, "Invalid Destination File. (" + error.text + ")");
    return waited ? checkAppend(path, settings.append) : kSuccess;
}

int openFiles(const core::RunSettings& settings, OpenOrder order, core::LineReader& source,
              core::AppendWriter& destination) {
    if (order == OpenOrder::DestinationFirst) {
        if (int code = openDestination(settings, destination)) return code;
        return openSource(settings.source, source);
    }
    if (int code = openSource(settings.source, source)) return code;
    return openDestination(settings, destination);
}

}  // namespace quillex::cli
