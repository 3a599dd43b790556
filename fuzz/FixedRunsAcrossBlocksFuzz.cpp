// The fixed-width runs on sources that cross the end of the reader's first block, where its
// buffer moves (or grows, for a line longer than a block) under the lines and under the quoted
// fields that pull in further lines. The first part is the layout file; the rest is a filler, a
// marker and a tail (without the marker, only a tail). The source is one long line made of the
// filler repeated (its line ends turned to spaces; spaces when it is empty), then CR LF and the
// tail. The filler's size moves the block's end over the first few hundred bytes of the tail
// or into the long line itself. One long line keeps the runs quick: the cost is per line and
// per field, not per byte.
#include <algorithm>
#include <string>

#include "FixedRuns.h"

namespace {

std::string sourceOf(std::string_view part) {
    const auto [filler, tail] = quillex::fuzz::splitParts(part);
    std::string unit(filler);
    for (char& c : unit)
        if (c == '\r' || c == '\n') c = ' ';
    if (unit.empty()) unit = " ";
    const std::size_t shift = (filler.empty() ? tail.size() : filler.size()) % 512;
    const std::size_t length = quillex::core::LineReader::kBlockSize - 384 + shift;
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
    const auto [layout, part] = quillex::fuzz::splitParts(quillex::fuzz::bytesOf(data, size));
    quillex::fuzz::fixedruns::checkRuns(layout, sourceOf(part));
    return 0;
}
