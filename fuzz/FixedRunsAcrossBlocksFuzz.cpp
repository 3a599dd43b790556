// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed-width runs on sources that cross the end of the reader's first read, where its
// buffer moves (or grows, for a line longer than the buffer) under the lines and under the quoted
// fields that pull in further lines. The first part is the layout file; the rest is a filler, a
// marker and a tail (without the marker, only a tail). The source is one long line made of the
// filler repeated (its line ends turned to spaces; spaces when it is empty), then CR LF and the
// tail. The filler's size moves the read's end from within the long line's last bytes to
// anywhere in the tail. The reader reads in small blocks, so that the long line stays short: the
// cost is per line and per field, and per byte only in the plain conversions.
#include <algorithm>
#include <string>

#include "FixedRuns.h"

namespace {

constexpr std::size_t kBlock = 512;

std::string sourceOf(std::string_view part) {
    const auto [filler, tail] = quillex::fuzz::splitParts(part);
    std::string unit(filler);
    for (char& c : unit)
        if (c == '\r' || c == '\n') c = ' ';
    if (unit.empty()) unit = " ";
    // The first read takes two blocks; it ends `past` bytes after the long line (before it when
    // negative), and always before the source's end.
    constexpr std::size_t kBefore = 128;
    const std::size_t shift =
        (filler.empty() ? tail.size() : filler.size()) % (kBefore + tail.size() + 2);
    const std::size_t length = 2 * kBlock + kBefore - shift;
    std::string source = unit;
    source.reserve(length + unit.size() + 2 + tail.size());
    while (source.size() < length)
        source.append(source, 0, std::min(source.size(), length - source.size()));
    source.resize(length);
    source.append("\r\n").append(tail);
    return source;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool small = (quillex::fuzz::fixedruns::Files::source.setBlockSize(kBlock), true);
    (void)small;
    const auto [layout, part] = quillex::fuzz::splitParts(quillex::fuzz::bytesOf(data, size));
    quillex::fuzz::fixedruns::checkRuns(layout, sourceOf(part));
    return 0;
}
