// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns the UTF-8 text of a destination into a named character set as it is written, and puts
// a UTF-8 byte order mark before the text of a new or empty destination when asked. Given to an
// AppendWriter, it encodes each flush; a record it cannot encode ends the writing before it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Error.h"
#include "core/TextEncoding.h"

namespace quillex::core {

class OutputEncoder {
  public:
    OutputEncoder() = default;
    ~OutputEncoder();
    OutputEncoder(const OutputEncoder&) = delete;
    OutputEncoder& operator=(const OutputEncoder&) = delete;

    // The destination's set; empty or UTF-8: the text as it is.
    Error setCharacterSet(const std::string& name, InvalidBytes invalid = InvalidBytes::Stop);
    void setMark(bool on) { mark_ = on; }
    // The mark, once, when the destination is empty where this writing starts. Before the
    // first text: a set whose converter writes a mark of its own (UTF-16) writes it only then.
    std::string_view takeMark(bool destinationEmpty);

    // Appends the encoding of text to out; the first bytes of a character split at text's end
    // wait for the next call. False at a character the set cannot hold (InvalidBytes::Stop):
    // out then ends with the text before it, and the count of bytes of text encoded is in done.
    bool encode(std::string_view text, std::string& out, std::size_t* done = nullptr);
    // Encodes whole records: ends holds where each ends in pending and is rewritten to where
    // each ends in out. False when record k (from 0, in records) cannot be encoded: out holds
    // the records before it.
    bool encodeRecords(std::string_view pending, std::vector<std::size_t>& ends, std::string& out,
                       std::size_t& records);

    const Error& error() const { return error_; }
    std::uint64_t replaced() const { return replaced_; }  // characters written as '?' or U+FFFD
    void countReplaced(std::uint64_t n) { replaced_ += n; }
    const std::string& label() const { return label_; }

    // For a run cut into blocks, each encoded apart. Whether the set's bytes for a text are the
    // same wherever the text is cut (no shift states): UTF-8, the one-byte sets and UTF-16 or
    // UTF-32; the others are not known to be.
    bool encodesInPieces() const;
    bool converts() const { return cd_ != nullptr; }              // else the text goes as it is
    bool marksDue() const { return mark_ || !markDue_.empty(); }  // before the first text
    // An encoder of the same set for one block: without any mark, the destination's to write.
    std::unique_ptr<OutputEncoder> forBlock() const;
    // From here on the text given is in the set already (the blocks' encoders wrote it): it goes
    // as it is, after the marks this encoder was to write before the first text.
    void passEncodedText();

  private:
    bool encodeByIconv(std::string_view text, std::string& out, std::size_t& stoppedAt);
    bool encodeByTable(std::string_view text, std::string& out, std::size_t& stoppedAt);
    void buildByteTable(const std::string& name);
    void dropOwnMark();  // the converter's mark (UTF-16's) is written now and thrown away
    bool tableRecords(std::string_view pending, std::vector<std::size_t>& ends, std::string& out,
                      std::size_t& records);

    void* cd_ = nullptr;  // iconv_t
    std::string name_;
    std::string label_;
    std::string ownMark_;      // what the converter writes before the first text (UTF-16's mark)
    std::string markDue_;      // passing encoded text: ownMark_, until the first text
    std::string replacement_;  // U+FFFD in the set, or '?'
    std::string carried_;      // the first bytes of a character split between two calls
    // A one-byte set: each character of the Basic Multilingual Plane's byte, -1 for none (iconv
    // is asked about those); empty for other sets.
    std::vector<std::int16_t> byteOf_;
    bool asciiSame_ = false;  // the set's bytes below 0x80 are ASCII
    InvalidBytes invalid_ = InvalidBytes::Stop;
    bool mark_ = false;
    bool started_ = false;        // takeMark has been asked
    bool appendsToText_ = false;  // the destination held text: no mark of any kind
    std::uint64_t replaced_ = 0;
    Error error_;
};

}  // namespace quillex::core
