// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BlockText.h"

#include <sys/stat.h>

#include <cstring>
#include <string_view>

#include "core/AsciiCopy.h"
#include "core/CharacterSet.h"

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

bool encodeBlock(const OutputEncoder& like, std::vector<char>& bytes, std::uint64_t& split,
                 std::uint64_t& replacedBefore, std::uint64_t& replaced) {
    const std::unique_ptr<OutputEncoder> encoder = like.forBlock();
    const std::string_view text(bytes.data(), bytes.size());
    std::string encoded;
    encoded.reserve(bytes.size() + bytes.size() / 8);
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
