// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SourceDecoder.h"

#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/AsciiCopy.h"
#include "core/CharacterSet.h"
#include "core/ColumnUnit.h"

namespace quillex::core {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

iconv_t handle(void* cd) {
    return static_cast<iconv_t>(cd);
}

}  // namespace

SourceDecoder::~SourceDecoder() {
    if (cd_) ::iconv_close(handle(cd_));
}

Error SourceDecoder::setCharacterSet(const std::string& name, InvalidBytes invalid) {
    if (cd_) ::iconv_close(handle(cd_));
    cd_ = nullptr;
    invalid_ = invalid;
    label_ = characterSetLabel(name);
    unit_ = characterSetUnit(name);
    if (name.empty()) return Error::none();
    const iconv_t cd = ::iconv_open("UTF-8", name.c_str());
    if (cd == iconv_t(-1))
        return error_ = {ErrorKind::InvalidCall, "unknown character set " + name};
    cd_ = cd;
    buildByteTable();
    return Error::none();
}

std::unique_ptr<SourceDecoder> SourceDecoder::forPiece() const {
    auto decoder = std::make_unique<SourceDecoder>();
    (void)decoder->setCharacterSet(label_, invalid_);  // known: this one took it
    return decoder;
}

void SourceDecoder::buildByteTable() {
    // A set of one byte a character converts through a table iconv fills once: a call per
    // character would cost more than the rest of the run.
    byteTable_.assign(256, std::string());
    packedSize_.fill(0);
    asciiSame_ = true;
    for (int b = 0; b < 256; ++b) {
        ::iconv(handle(cd_), nullptr, nullptr, nullptr, nullptr);
        char in = char(b);
        char* from = &in;
        std::size_t inLeft = 1;
        char buffer[16];
        char* to = buffer;
        std::size_t toLeft = sizeof buffer;
        if (::iconv(handle(cd_), &from, &inLeft, &to, &toLeft) == std::size_t(-1)) {
            if (errno != EILSEQ) {  // the start of a longer character: not a one-byte set
                byteTable_.clear();
                break;
            }
            if (b < 0x80) asciiSame_ = false;
            continue;
        }
        const std::size_t size = sizeof buffer - toLeft;
        if (size > widest_) {  // no one byte is more than one character of the plane
            byteTable_.clear();
            break;
        }
        byteTable_[std::size_t(b)].assign(buffer, size);
        std::memcpy(packed_[std::size_t(b)].data(), buffer, size);
        packedSize_[std::size_t(b)] = std::uint8_t(size);
        if (b < 0x80 && byteTable_[std::size_t(b)] != std::string(1, char(b))) asciiSame_ = false;
    }
    ::iconv(handle(cd_), nullptr, nullptr, nullptr, nullptr);
}

char* SourceDecoder::tableInto(std::string_view raw, char* to) {
    const char* p = raw.data();
    const char* const end = p + raw.size();
    // Every byte by the table, written in four bytes whole; false at invalid text that stops
    // the run.
    const auto byTable = [&](unsigned char b) {
        if (packedSize_[b] == 0) {
            invalid();
            if (failed_) return false;
            std::memcpy(to, kReplacement.data(), kReplacement.size());
            to += kReplacement.size();
            return true;
        }
        std::memcpy(to, packed_[b].data(), 4);
        to += packedSize_[b];
        return true;
    };
    // A block of ASCII at a time, the byte after it by the table. A search for the next byte
    // outside ASCII costs more than that when every record has one.
    if (asciiSame_) {
        while (std::size_t(end - p) >= kAsciiBlock) {
            const std::size_t ascii = copyAsciiBlock(p, to);
            to += ascii;
            p += ascii;
            if (ascii == kAsciiBlock) continue;
            if (!byTable(static_cast<unsigned char>(*p))) return to;
            ++p;
        }
    }
    for (; p != end; ++p)
        if (!byTable(static_cast<unsigned char>(*p))) return to;
    return to;
}

bool SourceDecoder::convertByTable(std::string_view raw, std::string& out) {
    // Records are cut from a copy; lines go straight to out.
    std::string& text = recordLength_ == 0 ? out : decoded_;
    if (&text == &decoded_) text.clear();
    const std::size_t from = text.size();
    text.resize(from + raw.size() * widest_);
    text.resize(std::size_t(tableInto(raw, text.data() + from) - text.data()));
    if (&text == &decoded_) put(text, out);
    return !failed_;
}

long SourceDecoder::read(int fd, char* out, std::size_t room) {
    // A one-byte set's lines are converted straight into the reader's buffer.
    if (!byteTable_.empty() && recordLength_ == 0 && readyBegin_ == ready_.size() && !failed_ &&
        !ended_ && room >= widest_) {
        const std::size_t want =
            std::size_t(std::min<std::uint64_t>({kRawBlock, room / widest_, rawLeft_}));
        if (raw_.size() < kRawBlock) raw_.resize(kRawBlock);
        const ssize_t got = want ? ::read(fd, raw_.data(), want) : 0;
        if (got < 0) return -1;
        if (rawLeft_ != kNoLimit) rawLeft_ -= std::uint64_t(got);
        rawRead_ += std::uint64_t(got);
        if (got == 0) {
            ended_ = true;
            return 0;
        }
        // Some text, or none at invalid text that stops the run (the next read tells it).
        const long n = long(tableInto(std::string_view(raw_.data(), std::size_t(got)), out) - out);
        if (n == 0) {
            errno = EILSEQ;
            return -1;
        }
        return n;
    }
    while (readyBegin_ == ready_.size()) {
        if (failed_) {
            errno = EILSEQ;
            return -1;
        }
        if (ended_) return 0;
        ready_.clear();
        readyBegin_ = 0;
        if (raw_.size() < kRawBlock + carried_) raw_.resize(kRawBlock + carried_);
        const std::size_t want = std::size_t(std::min<std::uint64_t>(kRawBlock, rawLeft_));
        const ssize_t got = want ? ::read(fd, raw_.data() + carried_, want) : 0;
        if (got < 0) return -1;  // errno as read left it (EINTR: the caller reads again)
        if (rawLeft_ != kNoLimit) rawLeft_ -= std::uint64_t(got);
        rawRead_ += std::uint64_t(got);
        const std::size_t held = carried_ + std::size_t(got);
        carried_ = 0;
        if (!decodeText(std::string_view(raw_.data(), held), got == 0, ready_)) continue;
    }
    const std::size_t n = std::min(room, ready_.size() - readyBegin_);
    std::memcpy(out, ready_.data() + readyBegin_, n);
    readyBegin_ += n;
    return long(n);
}

bool SourceDecoder::decode(std::string_view raw, bool end, std::string& out) {
    if (decodeText(raw, end, out)) return true;
    placeError(lineEndsIn(out));
    return false;
}

const Error& SourceDecoder::placeError(std::uint64_t lineEndsBefore) {
    // Records are cut here: their count is the line, whatever bytes they hold.
    const std::uint64_t line = (recordLength_ ? lineEnds_ : lineEndsBefore) + 1;
    error_ = {ErrorKind::InvalidText, "line " + std::to_string(line) + ": " + failure_};
    return error_;
}

bool SourceDecoder::decodeText(std::string_view raw, bool end, std::string& out) {
    if (failed_) return false;
    if (carried_ > 0 && raw.data() != raw_.data()) {
        // Text in memory: the bytes carried over go before it.
        raw_.resize(carried_);
        raw_.insert(raw_.end(), raw.begin(), raw.end());
        raw = std::string_view(raw_.data(), raw_.size());
        carried_ = 0;
    }
    if (end) ended_ = true;
    if (!convert(raw, end, out)) {
        // A record with all its characters before the invalid text is whole: it ends there.
        if (recordLength_ && recordChars_ == recordLength_) startRecord(out);
        return false;
    }
    if (end && recordLength_ && recordChars_ > 0 && recordChars_ < recordLength_) shortRecord();
    return !failed_;
}

bool SourceDecoder::convert(std::string_view raw, bool end, std::string& out) {
    if (!cd_) {
        put(raw, out);
        return true;
    }
    if (!byteTable_.empty()) return convertByTable(raw, out);
    char* in = const_cast<char*>(raw.data());
    std::size_t inLeft = raw.size();
    while (inLeft > 0) {
        // A byte of a one-byte set is at most three bytes of UTF-8, two bytes at most four.
        decoded_.resize(inLeft * 4 + 16);
        char* to = decoded_.data();
        std::size_t toLeft = decoded_.size();
        const std::size_t done = ::iconv(handle(cd_), &in, &inLeft, &to, &toLeft);
        const int why = errno;
        put(std::string_view(decoded_.data(), decoded_.size() - toLeft), out);
        if (done != std::size_t(-1)) break;
        if (why == E2BIG) continue;
        if (why == EINVAL && !end) {
            // A character split by the read: its first bytes wait for the rest.
            if (raw_.size() < inLeft) raw_.resize(inLeft);  // in is not in raw_ then
            if (in != raw_.data()) std::memmove(raw_.data(), in, inLeft);
            carried_ = inLeft;
            return true;
        }
        invalid();
        if (failed_) return false;
        put(kReplacement, out);
        const std::size_t skip = std::min(inLeft, unit_);
        in += skip;
        inLeft -= skip;
    }
    return true;
}

void SourceDecoder::invalid() {
    if (invalid_ == InvalidBytes::Replace) {
        ++replaced_;
        return;
    }
    failed_ = true;
    failure_ = "not valid " + label_;
}

void SourceDecoder::shortRecord() {
    failed_ = true;
    failure_ = "the last record has " + std::to_string(recordChars_) + " characters, not " +
               std::to_string(recordLength_);
}

void SourceDecoder::put(std::string_view text, std::string& out) {
    if (text.empty()) return;
    if (recordLength_ == 0) {
        out.append(text);
        return;
    }
    // A UTF-8 mark at the start is no character of the first record.
    if (!cutStarted_) {
        cutStarted_ = true;
        if (text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
        if (text.empty()) return;
    }
    // A record ends where the character after its last begins: a line end is put in only then,
    // so a source that ends with a whole record gets none after it.
    std::size_t i = 0;
    if (!cd_ && recordBytes_) {
        while (i < text.size()) {
            if (recordChars_ == recordLength_) startRecord(out);
            const std::size_t take =
                std::size_t(std::min<std::uint64_t>(text.size() - i, recordLength_ - recordChars_));
            out.append(text.substr(i, take));
            i += take;
            recordChars_ += take;
        }
        return;
    }
    std::size_t from = 0;
    for (; i < text.size(); ++i) {
        // A UTF-8 continuation byte belongs to the character before it.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (recordChars_ == recordLength_) {
            out.append(text.substr(from, i - from));
            from = i;
            startRecord(out);
        }
        ++recordChars_;
    }
    out.append(text.substr(from));
}

void SourceDecoder::startRecord(std::string& out) {
    out.push_back('\n');
    recordChars_ = 0;
    ++lineEnds_;
}

std::uint64_t lineEndsIn(std::string_view text) {
    // CR LF is one line end: an LF counts only where no CR is before it.
    std::uint64_t ends = std::uint64_t(std::count(text.begin(), text.end(), '\r'));
    for (std::size_t i = 0; (i = text.find('\n', i)) != std::string_view::npos; ++i)
        ends += i == 0 || text[i - 1] != '\r';
    return ends;
}

}  // namespace quillex::core
