// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns the bytes of a source into the text a reader splits into lines: from a named character
// set into UTF-8 (a character split across two reads is carried over), and, for a source
// without line ends, cut into records of a fixed number of characters. Given to a LineReader,
// it does the reader's reads.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Error.h"
#include "core/TextEncoding.h"

namespace quillex::core {

class SourceDecoder {
  public:
    static constexpr std::size_t kRawBlock = 64 * 1024;
    static constexpr std::uint64_t kNoLimit = ~std::uint64_t{0};

    SourceDecoder() = default;
    ~SourceDecoder();
    SourceDecoder(const SourceDecoder&) = delete;
    SourceDecoder& operator=(const SourceDecoder&) = delete;

    // The source's set (as iconv names it); an unknown name is an error. Without one the bytes
    // are taken as they are.
    Error setCharacterSet(const std::string& name, InvalidBytes invalid = InvalidBytes::Stop);
    // Records of this many characters, the source having no line ends: without a set, bytes
    // unless unit counts (UTF-8) characters.
    void setRecordLength(std::uint64_t characters, ColumnUnit unit = ColumnUnit::Bytes) {
        recordLength_ = characters;
        recordBytes_ = unit == ColumnUnit::Bytes;
    }
    // Reads no more than this many bytes of the source.
    void setRawLimit(std::uint64_t bytes) { rawLeft_ = bytes; }

    // As read(2): up to room bytes of text, 0 at the end, -1 with errno set on a failure
    // (EILSEQ: the text is not valid; the text before it was handed out, and placeError
    // gives the error).
    long read(int fd, char* out, std::size_t room);
    // The same over bytes in memory, for a source read elsewhere: appends the text of raw to
    // out, which holds the text from the source's start; end says no bytes follow. False at
    // invalid text (out holds the text before it, error() says where).
    bool decode(std::string_view raw, bool end, std::string& out);

    const Error& error() const { return error_; }
    // Invalid text (or a short last record) ended the text.
    bool stopped() const { return failed_; }
    void countReplaced(std::uint64_t n) { replaced_ += n; }
    // A set whose line ends are the bytes CR and LF and never part of another character (UTF-8,
    // a one-byte set over ASCII), read without a record length: the source's bytes may be cut
    // at its line ends and each piece decoded alone.
    bool decodesInPieces() const {
        return cd_ && recordLength_ == 0 &&
               (oneByteOverAscii() || label_ == "UTF-8" || label_ == "UTF8");
    }
    // A decoder of the same set for one such piece.
    std::unique_ptr<SourceDecoder> forPiece() const;
    // After read failed with EILSEQ: the error with its line, from the line ends in the text
    // handed out (the reader counts them: counting here would cost a pass over every byte).
    const Error& placeError(std::uint64_t lineEndsBefore);
    // Invalid sequences written as U+FFFD (InvalidBytes::Replace).
    std::uint64_t replaced() const { return replaced_; }
    const std::string& label() const { return label_; }
    // Bytes read from the descriptor so far (the source's position, for progress).
    std::uint64_t rawRead() const { return rawRead_; }
    // A set of one byte a character whose bytes below 0x80 are ASCII (Latin-1, Windows-1252).
    bool oneByteOverAscii() const { return !byteTable_.empty() && asciiSame_; }

  private:
    bool convert(std::string_view raw, bool end, std::string& out);
    bool decodeText(std::string_view raw, bool end, std::string& out);
    void put(std::string_view text, std::string& out);  // cuts records
    void invalid();                                     // counts a replacement, or stops the run
    void shortRecord();
    void startRecord(std::string& out);
    void buildByteTable();
    bool convertByTable(std::string_view raw, std::string& out);
    // Converts raw by the table into to (room for widest_ bytes a byte of raw); the end of the
    // text written. Stops before invalid text that stops the run.
    char* tableInto(std::string_view raw, char* to);

    void* cd_ = nullptr;  // iconv_t
    std::string label_;
    std::size_t unit_ = 1;
    std::vector<std::string> byteTable_;  // a one-byte set: each byte's UTF-8 (empty: invalid)
    // The same, each in four bytes, written whole: a copy of fixed size costs far less.
    std::array<std::array<char, 4>, 256> packed_{};
    std::array<std::uint8_t, 256> packedSize_{};
    static constexpr std::size_t widest_ = 4;  // bytes of room a byte of the source needs
    bool asciiSame_ = false;                   // its bytes below 0x80 are ASCII
    InvalidBytes invalid_ = InvalidBytes::Stop;
    std::uint64_t recordLength_ = 0;
    std::uint64_t rawLeft_ = kNoLimit;
    std::uint64_t rawRead_ = 0;

    std::vector<char> raw_;
    std::size_t carried_ = 0;  // bytes of a character split by the last read, at raw_'s front
    std::string decoded_;      // scratch for one conversion
    std::string ready_;        // text not yet handed out
    std::size_t readyBegin_ = 0;
    bool ended_ = false;
    bool failed_ = false;

    std::uint64_t lineEnds_ = 0;     // records cut so far: where a failure is, by line
    std::string failure_;            // what failed, without its line
    std::uint64_t recordChars_ = 0;  // characters of the record being cut
    bool cutStarted_ = false;        // the source's first text has been cut
    bool recordBytes_ = true;        // without a set, records count bytes
    std::uint64_t replaced_ = 0;
    Error error_;
};

// Line ends in text: CR LF, a lone CR or a lone LF.
std::uint64_t lineEndsIn(std::string_view text);

}  // namespace quillex::core
