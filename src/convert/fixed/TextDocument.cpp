// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/fixed/TextDocument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/SafeSave.h"

namespace quillex::convert {

// Moves a document between its bytes on disk and the LF-only text the editor holds, and reads or
// saves it whole. This function and toFileBytes are the two directions; the position texts count
// through fileLength, so they give offsets in the CR LF form that saveDocument writes.
std::string toEditorText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r') {
            text.push_back(c);
            continue;
        }
        text.push_back('\n');
        // The LF of a CR LF pair is skipped because the CR already gave the break; the bound check
        // covers a CR as the last byte.
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    }
    return text;
}

std::string toFileBytes(std::string_view text) {
    std::string bytes;
    // fileLength already counts the added CRs; the 2 leaves room for the closing CR LF.
    bytes.reserve(fileLength(text) + 2);
    for (const char c : text) {
        if (c == '\n') bytes.push_back('\r');
        bytes.push_back(c);
    }
    if (!text.empty() && text.back() != '\n') bytes.append("\r\n");
    return bytes;
}

std::size_t fileLength(std::string_view text) {
    return text.size() + std::size_t(std::count(text.begin(), text.end(), '\n'));
}

std::string positionText(std::string_view before) {
    return std::to_string(fileLength(before) + 1);
}

std::string selectionText(std::string_view before, std::string_view selected) {
    if (selected.empty()) return positionText(before);
    // With "ab\n" before and "c\nd" selected, first is 4 + 1 = 5 and count is 4, giving "5 - 8
    // (4)".
    const std::size_t first = fileLength(before) + 1;
    const std::size_t count = fileLength(selected);
    return std::to_string(first)
        .append(" - ")
        .append(std::to_string(first + count - 1))
        .append(" (")
        .append(std::to_string(count))
        .append(")");
}

std::string utf8ToLatin1(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // Lead bytes C2 and C3 begin exactly the two-byte forms of U+0080 to U+00FF. C3 A9 gives
        // (3 << 6) | 0x29 = E9.
        if ((lead == 0xC2 || lead == 0xC3) && i + 1 < utf8.size() &&
            (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
            out.push_back(char(((lead & 0x1F) << 6) | (utf8[i + 1] & 0x3F)));
            ++i;
        } else {
            // Longer sequences pass through here byte by byte; their continuation bytes are below
            // C0, so none is mistaken for a lead.
            out.push_back(char(lead));
        }
    }
    return out;
}

ReadResult readWholeFile(const std::string& path, std::size_t limit) {
    ReadResult result;
    // Non-blocking so that a pipe with no writer cannot hang the window.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result.error = core::Error::fromErrno(errno);
        return result;
    }
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        if (std::size_t(info.st_size) > limit) {
            ::close(fd);
            result.error = core::Error::fromErrno(EFBIG);
            result.tooLarge = true;
            return result;
        }
        result.bytes.reserve(std::size_t(info.st_size));
    }
    char block[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error = core::Error::fromErrno(errno);
            break;
        }
        if (n == 0) break;
        // Checked before appending, so the result never exceeds limit; a file of exactly limit
        // bytes is accepted.
        if (result.bytes.size() + std::size_t(n) > limit) {  // it grew, or is no regular file
            result.error = core::Error::fromErrno(EFBIG);
            result.tooLarge = true;
            break;
        }
        result.bytes.append(block, std::size_t(n));
    }
    ::close(fd);
    // A failure midway leaves no partial content that could be taken for the whole file.
    if (result.error.failed()) result.bytes.clear();
    return result;
}

core::Error saveDocument(const std::string& path, std::string_view editorText,
                         std::string_view lead) {
    // lead is joined after the line end conversion, so its bytes stay untouched; with empty text
    // only lead is saved.
    return core::safeSave(path, std::string(lead).append(toFileBytes(editorText)));
}

}  // namespace quillex::convert
