// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/WorkFile.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace quillex::core {

std::string workFilePath(const std::string& programDir, std::string_view name) {
    return std::string(programDir).append(name);
}

Error deleteWorkFile(const std::string& path) {
    // unlink, not remove: a folder that happens to bear the name is not the work file.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return Error::none();
    return Error::fromErrno(errno);
}

Error openWorkFile(AppendWriter& writer, const std::string& path,
                   std::function<void()> waitingForLock) {
    return writer.open(path, workFileOpening(std::move(waitingForLock)));
}

}  // namespace quillex::core
