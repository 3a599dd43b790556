// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/OutputEncoder.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/AsciiCopy.h"
#include "core/CharacterSet.h"
#include "core/ColumnUnit.h"

namespace quillex::core {
namespace {

iconv_t handle(void* cd) {
    return static_cast<iconv_t>(cd);
}

// The code point of the UTF-8 character of length bytes at s, where a one-byte set's table can
// hold it (one to three bytes, well formed); 0x10000 for any other, which iconv looks up.
inline std::uint32_t tableCodePoint(const unsigned char* s, std::size_t length) {
    const unsigned char lead = s[0];
    if (lead < 0x80) return lead;
    if (length == 2 && lead >= 0xC2 && (s[1] & 0xC0) == 0x80)
        return (std::uint32_t(lead & 0x1F) << 6) | (s[1] & 0x3F);
    if (length == 3 && (s[1] & 0xC0) == 0x80 && (s[2] & 0xC0) == 0x80)
        return (std::uint32_t(lead & 0x0F) << 12) | (std::uint32_t(s[1] & 0x3F) << 6) |
               (s[2] & 0x3F);
    return 0x10000;
}

// The bytes of the UTF-8 character that starts text (1 for a byte that starts none).
std::size_t characterLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return length <= text.size() ? length : 1;
}

// One character in the set, by a converter of its own (a stateful set keeps its state).
std::string encodedAlone(const std::string& set, std::string_view text) {
    const iconv_t cd = ::iconv_open(set.c_str(), "UTF-8");
    if (cd == iconv_t(-1)) return {};
    std::string out(32, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    const bool ok = ::iconv(cd, &in, &inLeft, &to, &toLeft) != std::size_t(-1);
    ::iconv_close(cd);
    if (!ok) return {};
    out.resize(out.size() - toLeft);
    return out;
}

bool isUtf8(const std::string& label) {
    return label == "UTF-8" || label == "UTF8";
}

}  // namespace

OutputEncoder::~OutputEncoder() {
    if (cd_) ::iconv_close(handle(cd_));
}

Error OutputEncoder::setCharacterSet(const std::string& name, InvalidBytes invalid) {
    if (cd_) ::iconv_close(handle(cd_));
    cd_ = nullptr;
    started_ = false;
    appendsToText_ = false;
    invalid_ = invalid;
    name_ = name;
    label_ = characterSetLabel(name);
    ownMark_.clear();
    markDue_.clear();
    if (name.empty() || isUtf8(label_)) return Error::none();
    const iconv_t cd = ::iconv_open(name.c_str(), "UTF-8");
    if (cd == iconv_t(-1))
        return error_ = {ErrorKind::InvalidCall, "unknown character set " + name};
    cd_ = cd;
    replacement_ = encodedAlone(name, "\xEF\xBF\xBD");
    if (replacement_.empty()) replacement_ = encodedAlone(name, "?");
    // A stateful set's mark (UTF-16) is written by the converter, not with the replacement.
    // The converter writes it before its first character, not for no text: what one "A"
    // takes beyond the bytes a second "A" adds.
    const std::string one = encodedAlone(name, "A"), two = encodedAlone(name, "AA");
    if (two.size() > one.size() && two.size() - one.size() < one.size())
        ownMark_ = one.substr(0, 2 * one.size() - two.size());
    if (!ownMark_.empty() && replacement_.rfind(ownMark_, 0) == 0)
        replacement_.erase(0, ownMark_.size());
    buildByteTable(name);
    return Error::none();
}

void OutputEncoder::buildByteTable(const std::string& name) {
    // A call to iconv per flush costs several times the rest of the run for a one-byte set: its
    // bytes are read back from iconv once, and each character then takes one look-up.
    byteOf_.clear();
    const iconv_t back = ::iconv_open("UTF-8", name.c_str());
    if (back == iconv_t(-1)) return;
    std::vector<std::int16_t> table(0x10000, -1);
    bool oneByte = true;
    asciiSame_ = true;
    for (int b = 255; b >= 0 && oneByte; --b) {  // the lowest byte wins a character two share
        ::iconv(back, nullptr, nullptr, nullptr, nullptr);
        char in = char(b);
        char* from = &in;
        std::size_t inLeft = 1;
        char buffer[8];
        char* to = buffer;
        std::size_t toLeft = sizeof buffer;
        if (::iconv(back, &from, &inLeft, &to, &toLeft) == std::size_t(-1)) {
            oneByte = errno == EILSEQ;  // EINVAL: the start of a longer character
            if (b < 0x80) asciiSame_ = false;
            continue;
        }
        const std::string_view utf8(buffer, sizeof buffer - toLeft);
        std::uint32_t cp = 0;
        if (utf8.size() == 1)
            cp = static_cast<unsigned char>(utf8[0]);
        else if (utf8.size() == 2)
            cp = (std::uint32_t(utf8[0] & 0x1F) << 6) | (utf8[1] & 0x3F);
        else if (utf8.size() == 3)
            cp = (std::uint32_t(utf8[0] & 0x0F) << 12) | (std::uint32_t(utf8[1] & 0x3F) << 6) |
                 (utf8[2] & 0x3F);
        else
            continue;  // beyond the plane, or a sequence: iconv keeps answering for it
        if (b < 0x80 && cp != std::uint32_t(b)) asciiSame_ = false;
        table[cp] = std::int16_t(b);
    }
    ::iconv_close(back);
    if (oneByte) byteOf_ = std::move(table);
}

void OutputEncoder::dropOwnMark() {
    if (!cd_ || ownMark_.empty()) return;
    // The converter writes its mark before its first character: one is made, into nothing kept.
    char a = 'A';
    char* in = &a;
    std::size_t inLeft = 1;
    char scratch[32];
    char* to = scratch;
    std::size_t toLeft = sizeof scratch;
    ::iconv(handle(cd_), &in, &inLeft, &to, &toLeft);
}

std::string_view OutputEncoder::takeMark(bool destinationEmpty) {
    if (!destinationEmpty) {
        appendsToText_ = true;
        markDue_.clear();
    }
    // Text appended after text already there takes no mark.
    if (!started_ && !destinationEmpty) dropOwnMark();
    started_ = true;
    const bool wanted = mark_ && destinationEmpty;
    mark_ = false;
    return wanted ? kUtf8Mark : std::string_view();
}

bool OutputEncoder::encode(std::string_view text, std::string& out, std::size_t* done) {
    std::string joined;
    std::size_t before = 0;  // of the bytes converted, those carried from the last call
    if (!carried_.empty()) {
        joined = carried_ + std::string(text);
        before = carried_.size();
        carried_.clear();
        text = joined;
    }
    if (!cd_) {
        if (!markDue_.empty() && !text.empty()) {
            out.append(markDue_);
            markDue_.clear();
        }
        out.append(text);
        return true;
    }
    std::size_t stoppedAt = 0;
    if (byteOf_.empty() ? encodeByIconv(text, out, stoppedAt) : encodeByTable(text, out, stoppedAt))
        return true;
    if (done) *done = stoppedAt - before;
    return false;
}

bool OutputEncoder::encodesInPieces() const {
    return !cd_ || !byteOf_.empty() || characterSetUnit(name_) > 1;
}

std::unique_ptr<OutputEncoder> OutputEncoder::forBlock() const {
    auto encoder = std::make_unique<OutputEncoder>();
    (void)encoder->setCharacterSet(name_, invalid_);  // known: this one took it
    encoder->dropOwnMark();
    return encoder;
}

void OutputEncoder::passEncodedText() {
    if (cd_) ::iconv_close(handle(cd_));
    cd_ = nullptr;
    byteOf_.clear();
    markDue_ = appendsToText_ ? std::string() : ownMark_;
}

bool OutputEncoder::encodeByTable(std::string_view text, std::string& out, std::size_t& stoppedAt) {
    const std::size_t n = text.size();
    const auto* const s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = 0;
    out.reserve(out.size() + n);
    while (i < n) {
        const std::size_t run = asciiSame_ ? i + asciiPrefix(text.substr(i)) : i;
        out.append(text.substr(i, run - i));
        i = run;
        if (i == n) break;
        const unsigned char lead = s[i];
        // A byte that starts no character is iconv's to refuse, alone.
        const std::size_t length = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (i + length > n) {  // the rest of the character comes with the next call
            carried_.assign(text.substr(i));
            break;
        }
        const std::uint32_t cp = tableCodePoint(s + i, length);
        if (cp < 0x10000 && cp >= 0x800 - (length < 3) * 0x800 && byteOf_[cp] >= 0) {
            out.push_back(char(byteOf_[cp]));
            i += length;
            continue;
        }
        std::size_t at = 0;
        if (!encodeByIconv(text.substr(i, length), out, at)) {
            stoppedAt = i + at;
            return false;
        }
        i += length;
    }
    return true;
}

bool OutputEncoder::encodeByIconv(std::string_view text, std::string& out, std::size_t& stoppedAt) {
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    while (inLeft > 0) {
        const std::size_t start = out.size();
        out.resize(start + inLeft * 4 + 16);
        char* to = out.data() + start;
        std::size_t toLeft = out.size() - start;
        const std::size_t converted = ::iconv(handle(cd_), &in, &inLeft, &to, &toLeft);
        const int why = errno;
        out.resize(out.size() - toLeft);
        if (converted != std::size_t(-1)) break;
        if (why == E2BIG) continue;
        if (why == EINVAL) {
            carried_.assign(in, inLeft);
            break;
        }
        const std::string_view at(in, inLeft);
        if (invalid_ == InvalidBytes::Stop) {
            stoppedAt = std::size_t(in - text.data());
            error_ = {ErrorKind::InvalidText, "no such character in " + label_};
            return false;
        }
        const std::size_t skip = characterLength(at);
        // U+FFFD is the replacement of invalid source bytes, counted where they were read.
        if (at.substr(0, skip) != "\xEF\xBF\xBD") ++replaced_;
        out.append(replacement_);
        in += skip;
        inLeft -= skip;
    }
    return true;
}

bool OutputEncoder::encodeRecords(std::string_view pending, std::vector<std::size_t>& ends,
                                  std::string& out, std::size_t& records) {
    records = 0;
    if (ends.empty()) return true;
    if (!byteOf_.empty() && carried_.empty()) return tableRecords(pending, ends, out, records);
    std::size_t from = 0;
    while (records < ends.size()) {
        const std::size_t kept = out.size();
        if (!encode(pending.substr(from, ends[records] - from), out)) {
            out.resize(kept);
            return false;
        }
        from = ends[records];
        ends[records] = out.size();
        ++records;
    }
    return true;
}

bool OutputEncoder::tableRecords(std::string_view pending, std::vector<std::size_t>& ends,
                                 std::string& out, std::size_t& records) {
    // All the records in one pass: a call a record costs more than their conversion when
    // each holds a character outside ASCII. A record ends with a line end, so each end falls
    // between characters; its place in out is its place in pending moved by the shift of the
    // characters before it, which only a character outside ASCII changes.
    // A character of a one-byte set takes no more bytes than its UTF-8, so out needs no more
    // room than pending, but for what iconv is asked about.
    // What the loop reads is held in locals: the bytes it stores may alias any member.
    const std::size_t base = out.size();
    const std::size_t n = ends.back();
    const auto* const s = reinterpret_cast<const unsigned char*>(pending.data());
    const std::int16_t* const table = byteOf_.data();
    const bool asciiSame = asciiSame_;
    std::size_t* const end = ends.data();
    const std::size_t endCount = ends.size();
    out.resize(base + n);
    char* outData = out.data();
    char* to = outData + base;
    std::size_t i = 0;
    std::size_t next = 0;  // the first record whose end is not yet rewritten
    // The ends up to i, where the shift has not changed since the last character looked up.
    const auto passEnds = [&] {
        const std::size_t at = std::size_t(to - outData);
        for (; next < endCount && end[next] <= i; ++next) end[next] = end[next] - i + at;
    };
    while (i < n) {
        if (asciiSame) {
            // A block of ASCII at a time: stored whole, the next character writing over the
            // bytes after its first outside ASCII.
            std::size_t ascii = kAsciiBlock;
            while (n - i >= kAsciiBlock && ascii == kAsciiBlock) {
                ascii = copyAsciiBlock(pending.data() + i, to);
                to += ascii;
                i += ascii;
            }
            if (ascii == kAsciiBlock)
                for (; i < n && s[i] < 0x80; ++i) *to++ = char(s[i]);
            if (i == n) break;
        }
        passEnds();
        const unsigned char lead = s[i];
        // The usual letter outside ASCII, two bytes, that the set holds.
        if (lead >= 0xC2 && lead < 0xE0 && n - i >= 2 && (s[i + 1] & 0xC0) == 0x80) {
            const std::int16_t byte = table[(std::uint32_t(lead & 0x1F) << 6) | (s[i + 1] & 0x3F)];
            if (byte >= 0) {
                *to++ = char(byte);
                i += 2;
                continue;
            }
        }
        const std::size_t length = std::min<std::size_t>(lead < 0xC2   ? 1
                                                         : lead < 0xE0 ? 2
                                                         : lead < 0xF0 ? 3
                                                                       : 4,
                                                         n - i);
        const std::uint32_t cp = tableCodePoint(s + i, length);
        if (cp < 0x10000 && cp >= 0x800 - (length < 3) * 0x800 && table[cp] >= 0) {
            *to++ = char(table[cp]);
        } else {
            out.resize(std::size_t(to - outData));
            std::size_t stoppedAt = 0;
            if (!encodeByIconv(pending.substr(i, length), out, stoppedAt) || !carried_.empty()) {
                // Only whole records are kept: those that ended before this one.
                carried_.clear();
                out.resize(next == 0 ? base : end[next - 1]);
                if (error_.ok())
                    error_ = {ErrorKind::InvalidText, "no such character in " + label_};
                records = next;
                return false;
            }
            const std::size_t at = out.size();
            out.resize(at + (n - i) + 16);
            outData = out.data();
            to = outData + at;
        }
        i += length;
    }
    passEnds();
    out.resize(std::size_t(to - outData));
    records = endCount;
    return true;
}

}  // namespace quillex::core
