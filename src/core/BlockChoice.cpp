// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BlockChoice.h"

#include <sys/stat.h>

#include <algorithm>
#include <thread>

namespace quillex::core {

unsigned processorCount() {
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMostJobs);
}

bool runsInBlocks(const RunSettings& settings) {
    return settings.jobs > 1 && !settings.encoding.convertsInput() &&
           !settings.encoding.convertsOutput() && settings.encoding.recordLength == 0 &&
           settings.lineEnd == LineEnd::CrLf;
}

bool isRegularFile(int fd) {
    struct stat info {};
    return fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace quillex::core
