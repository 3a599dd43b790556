// SPDX-License-Identifier: GPL-3.0-or-later
#include "sniff/SampleRead.h"

#include <unistd.h>

#include <cerrno>

namespace quillex::sniff {
namespace {

// Without a line end in the first MiB the records are found from repeating structure, which
// needs no more than that.
constexpr std::size_t kNoLineEndLimit = std::size_t{1} << 20;

// Line ends in bytes: LF, and CR not followed by LF (nor by the zero byte of UTF-16's CR).
// The last byte waits for the next one (a CR may be followed by its LF).
std::size_t countEnds(const std::string& bytes, std::size_t& checked, std::size_t& lastEnd) {
    std::size_t ends = 0;
    for (std::size_t i = checked; i + 1 < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n' || (c == '\r' && bytes[i + 1] != '\n' && bytes[i + 1] != '\0')) {
            ++ends;
            lastEnd = i;
        }
    }
    if (bytes.size() > checked + 1) checked = bytes.size() - 1;
    return ends;
}

}  // namespace

SampleBytes readSample(int fd, std::size_t lines, std::size_t limit) {
    SampleBytes sample;
    std::size_t ends = 0, checked = 0, lastEnd = std::string::npos;
    char block[65536];
    while (sample.bytes.size() < limit) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0) {
            if (errno == EINTR) continue;
            sample.error = core::Error::fromErrno(errno);
            return sample;
        }
        if (got == 0) {
            sample.whole = true;
            break;
        }
        sample.bytes.append(block, std::size_t(got));
        ends += countEnds(sample.bytes, checked, lastEnd);
        if (ends > lines) break;
        if (lastEnd == std::string::npos && sample.bytes.size() >= kNoLineEndLimit) break;
    }
    return sample;
}

}  // namespace quillex::sniff
