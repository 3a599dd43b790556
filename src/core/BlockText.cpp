// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BlockText.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/AsciiCopy.h"
#include "core/CharacterSet.h"
#include "core/LineReader.h"

namespace quillex::core {

long DecodedReads::read(int fd, char* out, std::size_t room) {
    if (!regularKnown_) {
        struct stat info {};
        regular_ = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
        regularKnown_ = true;
    }
    // The decoder gives a fraction of the room at a time; a file (whose reads cannot block) is
    // read until the room is full, so that the cutter asks as seldom as for bytes read whole.
    long filled = readOnce(fd, out, room);
    while (regular_ && filled > 0 && room - std::size_t(filled) >= kAsciiBlock * 4) {
        const long more = readOnce(fd, out + filled, room - std::size_t(filled));
        if (more <= 0) break;  // an end or a failure is told by the next read
        filled += more;
    }
    return filled;
}

long DecodedReads::readOnce(int fd, char* out, std::size_t room) {
    if (!atStart_) return decoder_.read(fd, out, room);
    for (;;) {
        // A read cut short of the mark's three bytes: what it gave waits at out's start.
        const long got = decoder_.read(fd, out + held_, room - held_);
        if (got < 0) return -1;  // EINTR: the caller reads again into the same place
        std::size_t have = held_ + std::size_t(got);
        held_ = 0;
        const std::string_view text(out, have);
        if (got > 0 && have < kUtf8Mark.size() && kUtf8Mark.substr(0, have) == text) {
            held_ = have;
            continue;
        }
        atStart_ = false;
        if (text.substr(0, kUtf8Mark.size()) != kUtf8Mark) return long(have);
        have -= kUtf8Mark.size();
        std::memmove(out, out + kUtf8Mark.size(), have);
        // Nothing after the mark yet: 0 would say the text ended.
        if (have == 0) return read(fd, out, room);
        return long(have);
    }
}

DecodedBlock decodeBlock(const SourceDecoder& like, std::vector<char>& bytes, bool sourceStart,
                         std::uint64_t linesPerUnit) {
    DecodedBlock block;
    std::unique_ptr<SourceDecoder> decoder = like.forPiece();
    // Each worker's scratch keeps its pages from one block to the next: fresh ones would each
    // fault in.
    thread_local std::string text;
    text.clear();
    // In pieces: the decoder makes room for the widest text a piece could give, and room made
    // for a whole block at once would be written over with zeros and faulted in first.
    const std::string_view raw(bytes.data(), bytes.size());
    constexpr std::size_t kPiece = 64 * 1024;
    bool ok = true;
    std::size_t at = 0;
    do {
        const std::size_t piece = std::min(kPiece, raw.size() - at);
        ok = decoder->decode(raw.substr(at, piece), at + piece == raw.size(), text);
        at += piece;
    } while (ok && at < raw.size());
    std::string_view kept = text;
    if (sourceStart && kept.substr(0, kUtf8Mark.size()) == kUtf8Mark)
        kept.remove_prefix(kUtf8Mark.size());
    if (!ok) {
        // The unfinished line before the invalid text is not handed out, nor its unit.
        block.lineEndsBeforeFailure = lineEndsIn(kept);
        const std::size_t lineEnd = kept.find_last_of("\r\n");
        kept = kept.substr(0, lineEnd == std::string_view::npos ? 0 : lineEnd + 1);
        std::uint64_t lines = 0;
        kept = kept.substr(0, wholeUnitsEnd(kept, linesPerUnit, lines));
        block.failed = std::move(decoder);
    } else {
        block.replaced = decoder->replaced();
    }
    if (bytes.capacity() < kept.size() + LineReader::kPadding)
        bytes.reserve(kept.size() + kept.size() / 8 + LineReader::kPadding);
    bytes.assign(kept.begin(), kept.end());
    return block;
}

std::size_t wholeUnitsEnd(std::string_view text, std::uint64_t linesPerUnit,
                          std::uint64_t& lineEnds) {
    std::size_t end = 0;
    lineEnds = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if ((text[i] == '\r' || text[i] == '\n') && ++lineEnds % linesPerUnit == 0) end = i + 1;
    }
    return linesPerUnit <= 1 ? text.size() : end;
}

bool encodeBlock(const OutputEncoder& like, std::vector<char>& bytes, std::uint64_t& split,
                 std::uint64_t& replacedBefore, std::uint64_t& replaced) {
    const std::unique_ptr<OutputEncoder> encoder = like.forBlock();
    const std::string_view text(bytes.data(), bytes.size());
    thread_local std::string encoded;  // as decodeBlock's scratch
    encoded.clear();
    // Each side of the split as one record, whose end is rewritten to its place in encoded.
    std::size_t records = 0;
    std::vector<std::size_t> end{std::size_t(split)};
    if (!encoder->encodeRecords(text.substr(0, split), end, encoded, records)) return false;
    const std::size_t encodedSplit = encoded.size();
    replacedBefore = encoder->replaced();
    end.assign(1, text.size() - split);
    if (!encoder->encodeRecords(text.substr(split), end, encoded, records)) return false;
    split = encodedSplit;
    replaced = encoder->replaced();
    bytes.assign(encoded.begin(), encoded.end());
    return true;
}

}  // namespace quillex::core
