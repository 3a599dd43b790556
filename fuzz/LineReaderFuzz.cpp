// SPDX-License-Identifier: GPL-3.0-or-later
// The line reader against a plain split of the same bytes at CR LF, lone CR and lone LF: the
// same lines and line ends, the position after each one equal to the bytes consumed, the padding
// after each line readable, atEnd() true exactly when no line is left. The reader reads in small
// blocks, so that short sources cross block edges; the long sources are a filler followed by the
// fuzzed bytes repeated, placed so that the end of a read falls anywhere in them.
//
// Input: a flags byte, then (for a long source) two bytes of size, then the source bytes.
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "PlainRules.h"
#include "core/LineReader.h"

namespace {

using quillex::core::LineReader;
using quillex::fuzz::MemoryFile;
using quillex::fuzz::PlainLine;

// The reader's block under test: the edges move with it, and every rule the reader follows is
// stated in blocks.
constexpr std::size_t kBlock = 128;

// The bytes after a line that the reader promises are readable, checked without reading each
// one: the buffer is one allocation, so its last byte being there means all of them are.
void checkPaddingReadable(std::string_view line) {
    const char* after = line.data() + line.size();
#if QUILLEX_FUZZ_HAVE_ASAN
    QUILLEX_FUZZ_CHECK(__asan_region_is_poisoned(const_cast<char*>(after), LineReader::kPadding) ==
                       nullptr);
#else
    static volatile char sink;
    sink = after[0];
    sink = after[LineReader::kPadding - 1];
#endif
}

enum Flags : std::uint8_t {
    kLong = 0xe0,  // all three bits: a long source, of the shape in the low bits
    kShape = 0x03,
    kAttach = 0x04,     // read through a descriptor, as standard input is read
    kGrowLater = 0x08,  // bytes appended after opening a non-empty file must not be read
    kProbeEnd = 0x10,   // ask atEnd() between lines
};

enum Shape : std::uint8_t {
    kAsGiven = 0,        // also the shape of every short source
    kAtRefill = 1,       // a filler line, then the bytes repeated across the first refill
    kPastBuffer = 2,     // a filler line longer than the buffer, then the bytes repeated
    kAtGrownRefill = 3,  // as kAtRefill, at the end of the read after the buffer first grew
};

// The source: the bytes as given, or for the long shapes two bytes of size and the bytes.
bool makeSource(std::uint8_t shape, std::string_view rest, std::string& bytes) {
    bytes.clear();
    if (shape == kAsGiven) {
        bytes.assign(rest);
        return true;
    }
    if (rest.size() < 3) return false;
    const std::size_t v = std::size_t(std::uint8_t(rest[0])) << 8 | std::uint8_t(rest[1]);
    rest.remove_prefix(2);
    const std::size_t twoBlocks = 2 * kBlock;
    std::size_t filler = 0, total = 0;
    if (shape == kAtRefill) {
        filler = twoBlocks - 1 - v % twoBlocks;  // the first read ends within the bytes
        total = twoBlocks + 1024;
    } else if (shape == kPastBuffer) {
        filler = twoBlocks + v % (4 * twoBlocks);
        total = filler + 4 * rest.size();
    } else {
        // A line of more than two blocks doubles the buffer; the read after that ends at four
        // blocks and the padding.
        filler = 2 * twoBlocks + LineReader::kPadding - 1 - v % twoBlocks;
        total = filler + 512 + 1024;
    }
    bytes.reserve(total);
    bytes.assign(filler, 'x');
    while (bytes.size() < total) bytes.append(rest.substr(0, total - bytes.size()));
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t flags = data[0];
    // Kept from input to input: under ASan a fresh allocation of a long source comes from fresh
    // pages, and faulting them in costs more than reading them.
    static std::string bytes;
    if (!makeSource((flags & kLong) == kLong ? flags & kShape : kAsGiven,
                    quillex::fuzz::bytesOf(data + 1, size - 1), bytes))
        return 0;
    const std::vector<PlainLine> expected = quillex::fuzz::plainLines(bytes);

    static MemoryFile file;
    file.assign(bytes);
    // One reader for every input: opening resets it, and a fresh buffer of two blocks per
    // input would cost more than reading the input.
    static LineReader reader;
    reader.setBlockSize(kBlock);
    const bool attach = flags & kAttach;
    if (attach) {
        reader.attach(file.fd());
        // A regular file is read only up to the size it has now, as when opened by name (an
        // empty one sets no limit, which reads as 0 too).
        QUILLEX_FUZZ_CHECK(reader.sizeAtOpen() == bytes.size());
    } else {
        QUILLEX_FUZZ_CHECK(reader.open(file.path()).ok());
        QUILLEX_FUZZ_CHECK(reader.sizeAtOpen() == bytes.size());
        // An empty file sets no limit (files in /proc report no size): it gives no line, so
        // nothing read from it can be written back to it.
        if ((flags & kGrowLater) && !bytes.empty()) {
            // An LF after a final CR would make it a CR LF, were it read.
            const std::string more = "\nmore\r\n";
            QUILLEX_FUZZ_CHECK(::pwrite(file.fd(), more.data(), more.size(), off_t(bytes.size())) ==
                               ssize_t(more.size()));
        }
    }

    std::uint32_t probe = flags * 2654435761u;  // which gaps between lines ask atEnd()
    std::uint64_t consumed =
        quillex::fuzz::leadingMark(bytes);  // the mark is taken, not given as data
    std::size_t index = 0;
    std::string_view line;
    while (reader.next(line)) {
        QUILLEX_FUZZ_CHECK(index < expected.size());
        QUILLEX_FUZZ_CHECK(line == expected[index].text);
        checkPaddingReadable(line);
        consumed += expected[index].text.size() + expected[index].endLength;
        QUILLEX_FUZZ_CHECK(reader.position() == consumed);
        // The line end as the bytes have it (the standard comma dialect joins lines with it).
        QUILLEX_FUZZ_CHECK(
            reader.lineEnd() ==
            std::string_view(bytes).substr(std::size_t(consumed) - expected[index].endLength,
                                           expected[index].endLength));
        ++index;
        probe = probe * 1103515245u + 12345u;
        if ((flags & kProbeEnd) && (probe >> 28) < 4)  // the line's view ends here
            QUILLEX_FUZZ_CHECK(reader.atEnd() == (index == expected.size()));
    }
    QUILLEX_FUZZ_CHECK(index == expected.size());
    QUILLEX_FUZZ_CHECK(reader.error().ok());
    QUILLEX_FUZZ_CHECK(reader.position() == bytes.size());
    QUILLEX_FUZZ_CHECK(reader.atEnd());
    QUILLEX_FUZZ_CHECK(!reader.next(line));
    return 0;
}
