// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BlockChoice.h"

#include <sys/stat.h>

#include <algorithm>
#include <thread>

#include "core/OutputEncoder.h"

namespace quillex::core {

// Stateless checks of the machine, a run's settings and a descriptor.
unsigned processorCount() {
    // hardware_concurrency() may return 0 when the count is unknown; the clamp makes that 1.
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMostJobs);
}

bool runsInBlocks(const RunSettings& settings, const AppendWriter& destination) {
    const OutputEncoder* encoder = destination.encoder();
    return settings.jobs > 1 && settings.lineEnd == LineEnd::CrLf &&
           (!encoder || encoder->encodesInPieces());
}

bool isRegularFile(int fd) {
    struct stat info {};
    // A descriptor of -1 or a failed fstat gives false, before st_mode is looked at.
    return fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace quillex::core
